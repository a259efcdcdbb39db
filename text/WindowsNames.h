// The path rules of Windows, used by CanonicalPath and OnDiskName (scan/Names.h) where
// platform::kWindowsPaths holds. Plain text and directory reading, no system calls of
// their own, so they build (and their text rules can be exercised) everywhere.
#pragma once

#include <string>
#include <string_view>

namespace kartolin::text {

// The name, as the directory spells it, of the first entry (in the order the directory
// delivers them) whose long or MS-DOS name the last component of `path` matches without
// regard to case, "*" and "?" as wildcards; empty when none matches.
std::string WindowsOnDiskName(const std::string& path);

// A path with a drive letter ("C:\...") or a UNC name ("\\server\share\...") normalised:
// the drive letter in upper case, the server and share names in DisplayCase, every
// further component looked up with WindowsOnDiskName and written in DisplayCase of its
// on-disk spelling. "." and ".." are resolved on the text first (".." never climbs
// above the drive root or the share). An empty component ("\\" inside the path) ends
// the path there. Empty for anything else: a relative path, "d:relative", a server
// without a share, a component that does not exist.
std::string WindowsCanonicalPath(std::string_view path);

}  // namespace kartolin::text
