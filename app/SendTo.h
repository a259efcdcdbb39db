// The Send To entry: the desktop entry kartolin-sendto.desktop that makes file managers
// offer the program for folders. Every start creates the current user's entry in
// $XDG_DATA_HOME/applications; --delete-sendto removes it from the current user's
// applications folder and from the default applications folder of every home directory
// beside the user's own.
#pragma once

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kartolin::app {

inline constexpr std::string_view kSendToEntryName = "kartolin-sendto.desktop";

// Removes every entry it can reach; every failure (no such file, no access, a folder that
// is no home directory) is ignored.
void DeleteSendToEntries();

// The entry's text for the program at `program` (an absolute path): an application for
// inode/directory, hidden from menus, started with the folder as its one argument.
std::string SendToEntryText(std::string_view program);

// Writes the current user's entry for the running program, replacing an older one (the
// program may have moved). The start goes on whatever this returns.
kartolin::Status CreateSendToEntry();

}  // namespace kartolin::app
