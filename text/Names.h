// Names and paths: display case, attribute text, on-disk spelling, normalisation and
// shortening of paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/TextMeasure.h"

namespace kartolin::text {

// Five characters: "d" (bit 16), "a" (32), "r" (1), "s" (4), "h" (2), blank when clear.
std::string AttributeText(uint32_t attributes);

// A name entirely in lower or entirely in upper case becomes one capital and small
// letters, at most 256 characters (UTF-8 code points) in all; any other name is returned
// unchanged (cut at NUL, trimmed of blanks).
std::string DisplayCase(std::string_view name);

// The name of the first entry that `path` matches on disk (its last component may hold
// wildcards or differ in case), as the file system spells it; empty when none matches.
// Tried in this order: the exact name; a name equal but for case; a match of the "*" and
// "?" wildcards (ignoring case). Among several candidates of one kind the lowest name in
// byte order is taken, whatever order the directory delivers.
std::string OnDiskName(const std::string& path);

// An absolute, normalised path with the on-disk spelling of every component; empty when
// the path cannot be resolved. A relative path is taken against the working directory;
// empty components ("//") and "." are skipped and ".." removes the component before it,
// all on the text, before anything is looked up (so "/a/link/.." is "/a" even when link
// is a symbolic link, and "/a/missing/.." is "/a"); each remaining component is looked up
// with OnDiskName; symbolic links stay as they are. The result never ends in "/" except
// for the root "/" itself; a trailing "/" of the input is ignored, so an existing file
// passes too. An empty text, or one holding a NUL, gives the empty text.
std::string CanonicalPath(std::string_view path);
// On Windows (platform::kWindowsPaths) OnDiskName and CanonicalPath follow the Windows
// rules instead: drive letters and UNC names, names in DisplayCase (scan/WindowsNames.h).

// Fits a path into `width` as measured by `measure`: a path narrower than `width` is
// returned whole, otherwise the longest head of its parent (cut by characters) for which
// head + "..." + "/" + last name is narrower, down to no head at all. The measure must
// not shrink when a character is appended (the head is found by bisection).
std::string ShortenPath(std::string_view path, double width, const TextMeasure& measure);

}  // namespace kartolin::text
