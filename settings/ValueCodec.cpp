/*
 * Turns setting values into text and back, with the decimal and date separators taken from the
 * locale passed in. Parsers strip spaces and tabs at both ends, and the numeric and date parsers
 * then need the rest of the text to match. Dates are read by helpers that cut what they accept off
 * the front of a shared view, so their calls must follow the order of the text. No state is kept
 * between calls.
 */
#include "settings/ValueCodec.h"

#include <charconv>
#include <system_error>

#include "platform/Locale.h"

namespace kartolin::settings::codec {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded, so the result does not depend on the C locale: 'T' (84) +
        // 32 gives 't' (116).
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [-] digits [. digits] [e [+|-] digits], with a digit before or after the point.
bool IsPlainDecimal(std::string_view text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const auto digitsFrom = [&](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && IsDigit(text[end])) ++end;
        return end;
    };
    const std::size_t whole = digitsFrom(i);
    std::size_t end = whole;
    bool anyDigit = whole > i;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = digitsFrom(end + 1);
        anyDigit = anyDigit || fraction > end + 1;
        end = fraction;
    }
    if (!anyDigit) return false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        end = digitsFrom(exponent);
        if (end == exponent) return false;
    }
    return end == text.size();
}

// Reads 1..maxDigits digits at the front of `text`.
std::optional<int> TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    if (n < minDigits || n > maxDigits) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < n; ++i) value = value * 10 + (text[i] - '0');
    text.remove_prefix(n);
    return value;
}

bool TakeDateSeparator(std::string_view& text, const platform::LocaleFormats& locale) {
    // The locale's separator is tried first because it may be longer than one character. With ".
    // ", taking only the "." would leave a blank on which the next TakeNumber fails.
    const std::string& own = locale.dateSeparator;
    if (!own.empty() && text.starts_with(own)) {
        text.remove_prefix(own.size());
        return true;
    }
    if (!text.empty() && (text.front() == '/' || text.front() == '-' || text.front() == '.')) {
        text.remove_prefix(1);
        return true;
    }
    return false;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

std::string TwoDigits(int value) {
    std::string out = std::to_string(value);
    return out.size() < 2 ? "0" + out : out;
}

}  // namespace

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::optional<bool> ParseBool(std::string_view text, const platform::LocaleFormats& locale) {
    text = Trim(text);
    if (EqualsNoCase(text, "True")) return true;
    if (EqualsNoCase(text, "False")) return false;
    // Words are tried first, as ParseFloat refuses them. Going through ParseFloat lets "0,0" count
    // as false where the comma is the decimal separator.
    if (const auto number = ParseFloat(text, locale)) return *number != 0.0f;
    return std::nullopt;
}

std::string FormatInt(int64_t value) { return std::to_string(value); }

std::optional<int64_t> ParseInt(std::string_view text, int64_t min, int64_t max) {
    text = Trim(text);
    // std::from_chars accepts a minus sign but no plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters such as the "x" of "12x"; `ec` reports a number
    // too large for int64_t.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::string FormatFloat(float value, const platform::LocaleFormats& locale) {
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), ec == std::errc() ? end : buffer.data());
    // std::to_chars writes "." in every locale, so the separator is swapped afterwards. A text
    // such as "1e+10" has no point and stays as it is.
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, locale.decimalSeparator.empty() ? "." : locale.decimalSeparator);
    return text;
}

std::optional<float> ParseFloat(std::string_view text, const platform::LocaleFormats& locale) {
    std::string number(Trim(text));
    const std::string& separator = locale.decimalSeparator;
    if (!separator.empty() && separator != ".") {
        if (const auto at = number.find(separator); at != std::string::npos) {
            // A text with both separators is refused, so "1.234,5" is not read with a grouping
            // point. In "1,234,5" only the first comma is replaced, and IsPlainDecimal then stops
            // at the second.
            if (number.find('.') != std::string::npos) return std::nullopt;
            number.replace(at, separator.size(), 1, '.');
        }
    }
    std::string_view digits(number);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (!IsPlainDecimal(digits)) return std::nullopt;
    return platform::PlainDecimalToFloat(digits);
}

std::string FormatDate(const CivilDate& date, const platform::LocaleFormats& locale) {
    const std::string& separator = locale.dateSeparator.empty() ? std::string("/") : locale.dateSeparator;
    // Padding to four digits is needed because ParseDate takes exactly four: year 33 becomes
    // "0033".
    std::string year = std::to_string(date.year);
    while (year.size() < 4) year.insert(year.begin(), '0');
    return year + separator + TwoDigits(date.month) + separator + TwoDigits(date.day);
}

std::optional<CivilDate> ParseDate(std::string_view text, const platform::LocaleFormats& locale) {
    text = Trim(text);
    const auto year = TakeNumber(text, 4, 4);
    if (!year || !TakeDateSeparator(text, locale)) return std::nullopt;
    const auto month = TakeNumber(text, 1, 2);
    if (!month || !TakeDateSeparator(text, locale)) return std::nullopt;
    const auto day = TakeNumber(text, 1, 2);
    if (!day || !text.empty()) return std::nullopt;
    // The month is checked before DaysInMonth uses it as an index, so this order must stay. 29
    // February passes for 2024 and 2000 but not for 1900.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    return CivilDate{*year, *month, *day};
}

std::string FormatAttr(const std::array<int16_t, 5>& attr) {
    std::string out;
    // Values must be single digits for ParseAttr to find each at its own position: {1, 0, 2, 2, 0}
    // gives "10220".
    for (const int16_t digit : attr) out += std::to_string(digit);
    return out;
}

std::optional<std::array<int16_t, 5>> ParseAttr(std::string_view text) {
    text = Trim(text);
    if (text.size() < 5) return std::nullopt;
    std::array<int16_t, 5> attr{};
    for (std::size_t i = 0; i < attr.size(); ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        attr[i] = static_cast<int16_t>(text[i] - '0');
    }
    return attr;
}

}  // namespace kartolin::settings::codec
