// The desktop shell's services: the Send To folder and starting the text viewer on a
// listing.
#pragma once

#include <optional>
#include <string>

#include "platform/Result.h"

namespace kartolin::platform {

// The current user's Send To folder (Windows: the shell's special folder SendTo, not
// created when missing). POSIX desktops have none; their Send To entry is a desktop
// entry (app/cli/SendTo.h).
std::optional<std::string> SendToFolder();

// Starts `viewer` on `file` and does not wait for it. Windows: the shell's "open" verb
// (ShellExecuteW) with the viewer as the file to open and the listing as its parameter
// text (in double quotes when it holds blanks). POSIX: the program is started directly,
// without a shell, with the listing as its only argument.
kartolin::Status StartViewer(const std::string& viewer, const std::string& file);

// The program's command line after its name, as the system hands it over (Windows:
// GetCommandLineW). POSIX: the arguments joined by blanks.
std::string CommandLineText();

}  // namespace kartolin::platform
