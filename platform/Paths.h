// Where the program finds and keeps things: the current directory, the private temporary
// directory, the data directory, the settings store, the user's home and XDG folders.
// The comments give the POSIX answers; on Windows: the user's temporary directory
// (GetTempPathW), the program's directory, the registry key of the settings store
// (platform/SettingsBackend.h), the user's profile and application-data folders.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace kartolin::platform {

#ifdef _WIN32
// Windows paths: drive letters (C:\Dir\file) and UNC names (\\server\share\dir), a
// backslash between the components, names matched without regard to case.
inline constexpr char kSeparator = '\\';
inline constexpr bool kWindowsPaths = true;
#else
inline constexpr char kSeparator = '/';
inline constexpr bool kWindowsPaths = false;
#endif

std::string CurrentDirectory();

// $XDG_RUNTIME_DIR/kartolin, else ${TMPDIR:-/tmp}/kartolin-<uid>; created with mode 0700
// and refused unless owned by the user and not a symlink.
kartolin::Result<std::string> PrivateTempDirectory();

// $KARTOLIN_DATA_DIR, else <exe dir>/../share/kartolin when it exists, else <exe dir>/resources.
std::string DataDirectory();

// The absolute path of the program the user started: the running program, or the
// launcher that handed the run over to it (RunHelperProgram). Found at the first call,
// which is made at the start, before any thread runs: it removes the launcher's note
// from the environment.
std::string ExecutablePath();

// The program `name` installed beside this one: <exe dir>/../libexec/kartolin/<name> when
// it exists, else <exe dir>/<name> (the build tree).
std::string HelperProgramPath(std::string_view name);

// Replaces this process by `program` with the arguments `argv` (argv[0] first); returns
// only when that fails, with the reason.
kartolin::Error RunHelperProgram(const std::string& program, std::span<char* const> argv);

// $XDG_CONFIG_HOME/kartolin/<application>.ini (default ~/.config/kartolin/...).
std::string SettingsStorePath(std::string_view application);

// $XDG_DATA_HOME (default ~/.local/share).
std::string DataHome();

std::string HomeDirectory();

// True when `path` is an existing directory that belongs to the running (effective) user.
// Windows: an existing directory.
bool IsOwnDirectory(const std::string& path);

// The home directories of the password database, each once (Windows: none).
std::vector<std::string> UserHomeDirectories();

}  // namespace kartolin::platform
