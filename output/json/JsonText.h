// Texts and values as they go into the JSON listing: strings escaped for JSON (a name that
// is not valid UTF-8 keeps its text, with U+FFFD for each invalid byte, and its exact
// bytes in hexadecimal beside it), and times in ISO 8601 with their UTC offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Time.h"

namespace kartolin::output {

// Appends the text as a JSON string: quotes, "\" and control characters escaped; each
// byte outside a valid UTF-8 sequence written as U+FFFD. True when the text is valid UTF-8.
bool AppendJsonString(std::string& out, std::string_view text);

// Appends `"key":"text"` and, when the text is not valid UTF-8, `,"keyHex":"..."` with
// every byte of the text as two lower-case hex digits.
void AppendJsonText(std::string& out, std::string_view key, std::string_view text);

// "2023-06-15T10:30:00+02:00": `local` is `utcSeconds` in local time; the offset is
// their difference.
std::string IsoTime(int64_t utcSeconds, const platform::LocalDateTime& local);

}  // namespace kartolin::output
