// Names and paths: display case, attribute text, on-disk spelling, normalisation and
// shortening of paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scan/TextMeasure.h"

namespace mdlScan {

// Five characters: "d" (bit 16), "a" (32), "r" (1), "s" (4), "h" (2), blank when clear.
std::string AttributeText(uint32_t attributes);

// A name entirely in lower or entirely in upper case becomes one capital and small
// letters; any other name is returned unchanged (cut at NUL, trimmed).
std::string DisplayCase(std::string_view name);

// The name of the first entry that `path` matches on disk (its last component may hold
// wildcards or differ in case), as the file system spells it; empty when none matches.
std::string OnDiskName(const std::string& path);

// An absolute, normalised path with the on-disk spelling of every component; empty when
// the path cannot be resolved.
std::string CanonicalPath(std::string_view path);

// Fits a path into `width` as measured by `measure`, replacing the middle by "...".
std::string ShortenPath(std::string_view path, double width, const TextMeasure& measure);

}  // namespace mdlScan
