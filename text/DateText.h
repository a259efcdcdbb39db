// Dates and times as the listings show them, by patterns of dd, mm, yy, yyyy, hh, nn with
// "/" and ":" standing for the locale's date and time separators ("/" and ":" when the
// locale gives none). Every other character, single letters included, is copied.
#pragma once

#include <string>
#include <string_view>

#include "platform/Locale.h"
#include "platform/Time.h"

namespace kartolin::text {

std::string FormatDate(std::string_view pattern, const platform::LocalDateTime& when,
                       const platform::LocaleFormats& locale);

// UTC seconds to local date and time to the second.
platform::LocalDateTime FileTimeToLocalDate(int64_t utcSeconds);

}  // namespace kartolin::text
