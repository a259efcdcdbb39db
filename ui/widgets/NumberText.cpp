#include "ui/widgets/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kartolin::ui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Parses a plain "[-]digits[.digits][e[-]digits]" text; out-of-range values become an
// infinity (or 0 for a tiny one) instead of an error.
double ToDouble(const std::string& number) {
    double value = 0;
    const auto [end, ec] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    (void)end;
    // from_chars leaves value unchanged when the result is out of range, so the outcome is taken
    // from the signs in the text: "-1e999" gives minus infinity, "1e-999" gives 0.
    if (ec == std::errc::result_out_of_range) {
        const std::size_t e = number.find('e');
        const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
        const bool negative = !number.empty() && number.front() == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return ec == std::errc() ? value : 0.0;
}

// A "0" before a leading decimal point: ".5" gives "0.5", "-.5" gives "-0.5". (Built anew:
// an insert at the front trips g++ 12's -Wrestrict in optimised builds.)
std::string WithLeadingZero(const std::string& number) {
    const bool negative = number.front() == '-';
    std::string out = negative ? "-0" : "0";
    // The second argument is a start position that skips the minus sign already written. The text
    // must not be empty, because front() is read above.
    out.append(number, negative ? 1 : 0);
    return out;
}

}  // namespace

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    // floor goes towards minus infinity, so the fraction lies in [0, 1) for negative values too:
    // -2.5 gives floor -3 and fraction 0.5, and as -3 is odd the result is -2.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction < 0.5) return floor;
    if (fraction > 0.5) return floor + 1;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<double> ParseLocaleNumber(std::string_view text, const platform::LocaleFormats& locale) {
    text = Trim(text);
    // An empty separator would match in front of any character, hence the fallback to a point.
    const std::string_view separator =
        locale.decimalSeparator.empty() ? std::string_view(".") : std::string_view(locale.decimalSeparator);
    std::string number;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            number += text[i++];
            digits = true;
        } else if (!point && text.substr(i).starts_with(separator)) {
            number += '.';
            point = true;
            // The separator may be longer than one byte, so its whole length is skipped.
            i += separator.size();
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    // A trailing separator is accepted and dropped: "5," with a comma locale reads as 5.
    if (number.back() == '.') number.pop_back();
    if (number.empty() || number == "-") return 0.0;
    if (number.front() == '.' || number.starts_with("-.")) number = WithLeadingZero(number);
    return ToDouble(number);
}

double LeadingNumber(std::string_view text) {
    std::string number;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i])) ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    // Blanks are skipped before each character, so "- 1 2.5abc" collects "-12.5" and stops at the
    // "a".
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        if (IsDigit(text[i])) {
            number += text[i++];
            digits = true;
        } else if (text[i] == '.' && !point) {
            number += '.';
            point = true;
            ++i;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // An exponent counts only when at least one digit follows it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // The exponent is read ahead with its own index and added only if complete, so "12 east"
        // stays 12 although an "e" follows the digits.
        std::size_t j = i + 1;
        std::string exponent = "e";
        const auto skip = [&] {
            while (j < text.size() && IsBlank(text[j])) ++j;
        };
        skip();
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            if (text[j] == '-') exponent += '-';
            ++j;
        }
        bool expDigits = false;
        for (skip(); j < text.size() && IsDigit(text[j]); skip()) {
            // Long exponents only decide between overflow and underflow.
            if (exponent.size() < 8) exponent += text[j];
            ++j;
            expDigits = true;
        }
        if (expDigits) number += exponent;
    }
    // At least one digit has been kept by now, so back() and front() have a character to read.
    if (number.back() == '.') number.pop_back();
    if (number.front() == '.' || number.starts_with("-.")) number = WithLeadingZero(number);
    return ToDouble(number);
}

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a minus sign but no plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text == "-") return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses leftovers such as the "abc" of "12abc"; a value beyond 64 bits is
    // refused through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FormatSingle(float value, const platform::LocaleFormats& locale) {
    std::array<char, 64> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);
    std::string text(buffer.data(), ec == std::errc() ? end : buffer.data());
    // to_chars writes a point whatever the locale, so the user's separator is put in afterwards.
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        text.replace(dot, 1, locale.decimalSeparator.empty() ? "." : locale.decimalSeparator);
    }
    return text;
}

}  // namespace kartolin::ui
