// Date texts are built once per listed entry (and once more for a date sort key), so the
// pattern is read by hand and the digits appended directly.
#include "text/DateText.h"

namespace kartolin::text {

namespace {

// Takes the last two digits, so 2023 gives "23" and 5 gives "05". The remainder of a negative
// value is negative in C++, so the sign is dropped before the digits are made.
void AppendTwoDigits(std::string& out, int value) {
    value %= 100;
    if (value < 0) value = -value;
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

// At least four digits, more for years after 9999.
void AppendYear(std::string& out, int year) {
    // Negating as unsigned is defined even for the smallest int, whose magnitude no int can hold.
    // That magnitude, 2147483648, has ten digits, the size of the buffer below.
    unsigned magnitude = year < 0 ? 0u - static_cast<unsigned>(year) : static_cast<unsigned>(year);
    if (year < 0) out += '-';
    char digits[10];
    int count = 0;
    // Digits come out last first and are appended in reverse. The body runs at least once, so year
    // 0 yields one digit and the padding makes "0000"; 987 becomes "0987".
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int pad = count; pad < 4; ++pad) out += '0';
    while (count > 0) out += digits[--count];
}

bool StartsWith(std::string_view text, std::size_t pos, std::string_view token) {
    return text.compare(pos, token.size(), token) == 0;
}

}  // namespace

std::string FormatDate(std::string_view pattern, const platform::LocalDateTime& when,
                       const platform::LocaleFormats& locale) {
    const std::string_view dateSeparator =
        locale.dateSeparator.empty() ? std::string_view("/") : std::string_view(locale.dateSeparator);
    const std::string_view timeSeparator =
        locale.timeSeparator.empty() ? std::string_view(":") : std::string_view(locale.timeSeparator);
    std::string out;
    out.reserve(pattern.size() + 8);
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char c = pattern[pos];
        // The longer token is tried first; otherwise "yyyy" would match "yy" twice and 2023 would
        // print as "2323".
        if (c == 'y' && StartsWith(pattern, pos, "yyyy")) {
            AppendYear(out, when.year);
            pos += 4;
        } else if (c == 'y' && StartsWith(pattern, pos, "yy")) {
            AppendTwoDigits(out, when.year);
            pos += 2;
        } else if (c == 'd' && StartsWith(pattern, pos, "dd")) {
            AppendTwoDigits(out, when.day);
            pos += 2;
        } else if (c == 'm' && StartsWith(pattern, pos, "mm")) {
            // "mm" is the month wherever it stands, even after "hh"; minutes are written "nn".
            AppendTwoDigits(out, when.month);
            pos += 2;
        } else if (c == 'h' && StartsWith(pattern, pos, "hh")) {
            AppendTwoDigits(out, when.hour);
            pos += 2;
        } else if (c == 'n' && StartsWith(pattern, pos, "nn")) {
            AppendTwoDigits(out, when.minute);
            pos += 2;
        } else if (c == '/') {
            out.append(dateSeparator);
            ++pos;
        } else if (c == ':') {
            out.append(timeSeparator);
            ++pos;
        } else {
            // Leftover letters land here too: with 2023, "yyy" gives "23y".
            out += c;
            ++pos;
        }
    }
    return out;
}

platform::LocalDateTime FileTimeToLocalDate(int64_t utcSeconds) { return platform::ToLocalTime(utcSeconds); }

}  // namespace kartolin::text
