/*
 * Escapes strings into JSON and formats times with their UTC offset. AppendJsonText uses the
 * result of AppendJsonString to decide whether the exact bytes must follow in hexadecimal; the
 * time functions work apart from both.
 */
#include "output/json/JsonText.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Utf8.h"

namespace kartolin::output {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its end. 1970-01-01 becomes year 1969, era 4, year of era 369, day 306; 584388
    // + 135080 - 719468 gives 0.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates towards zero, so the shift by 399 rounds negative years down to
    // their era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

bool AppendJsonString(std::string& out, std::string_view text) {
    bool valid = true;
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        out += "\\u00";
                        out += kHex[c >> 4];
                        out += kHex[c & 0x0F];
                    } else {
                        out += static_cast<char>(c);
                    }
                    break;
            }
            ++i;
            continue;
        }
        const platform::utf8::CodePoint cp = platform::utf8::Decode(text, i);
        // An undecodable byte comes back with length 1 and a value in this range, so i advances by
        // one and the next byte is tried afresh.
        if (cp.length == 1 && cp.value >= 0xDC80 && cp.value <= 0xDCFF) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            valid = false;
        } else {
            out.append(text.substr(i, cp.length));
        }
        i += cp.length;
    }
    out += '"';
    return valid;
}

void AppendJsonText(std::string& out, std::string_view key, std::string_view text) {
    // The key goes in unescaped, so callers must pass one that needs no escaping.
    out += '"';
    out += key;
    out += "\":";
    if (AppendJsonString(out, text)) return;
    out += ",\"";
    out += key;
    out += "Hex\":\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    out += '"';
}

std::string IsoTime(int64_t utcSeconds, const platform::LocalDateTime& local) {
    const int64_t localSeconds = DaysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 +
                                 local.minute * 60 + local.second;
    // Both counts are in seconds, so the difference is the offset: -12600 gives 210 minutes and
    // prints as "-03:30".
    const int64_t offset = localSeconds - utcSeconds;
    const int64_t minutes = std::llabs(offset) / 60;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d%c%02lld:%02lld", local.year, local.month,
                  local.day, local.hour, local.minute, local.second, offset < 0 ? '-' : '+',
                  static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
    return buffer;
}

}  // namespace kartolin::output
