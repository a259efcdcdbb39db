// Sizes as the listings show them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Locale.h"

namespace kartolin::text {

// The size with unit: divided by 1024 while >= 10000 (at most four times), grouped with the
// locale's thousands separator, one blank, then the two-character unit units[u] (bytes,
// kilobytes, megabytes, gigabytes, terabytes: the language's texts, see lang::SizeUnits).
std::string FormatSize(int64_t size, std::span<const std::string, 5> units, const platform::LocaleFormats& locale);
// The same with the fixed units "b ", "kb", "Mb", "Gb", "Tb".
std::string FormatSizeFixed(int64_t size, const platform::LocaleFormats& locale);
// A whole number grouped with the locale's thousands separator ("#,0"). All three group
// with "," when `locale` holds no thousands separator.
std::string FormatGrouped(int64_t value, const platform::LocaleFormats& locale);

}  // namespace kartolin::text
