// The texts that the settings store and filter files hold for each type of setting, and
// their parsing. Every parser gives nullopt for a text that is not a value of its type;
// the caller then uses the key's default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Locale.h"
#include "settings/Settings.h"

namespace kartolin::settings::codec {

// "True" / "False". Reading accepts either word in any case, or any number (0 is false).
std::string FormatBool(bool value);
std::optional<bool> ParseBool(std::string_view text, const platform::LocaleFormats& locale);

// Plain decimal with an optional sign; a value outside the range of the type is rejected.
std::string FormatInt(int64_t value);
std::optional<int64_t> ParseInt(std::string_view text, int64_t min, int64_t max);

template <class Int>
std::optional<Int> ParseIntAs(std::string_view text) {
    const auto value = ParseInt(text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
    if (!value) return std::nullopt;
    return static_cast<Int>(*value);
}

// Shortest text that reads back as the same float, with the locale's decimal separator.
// Reading accepts the locale's separator and also "." (files written under another locale).
std::string FormatFloat(float value, const platform::LocaleFormats& locale);
std::optional<float> ParseFloat(std::string_view text, const platform::LocaleFormats& locale);

// "yyyy/mm/dd" with the locale's date separator. Reading takes a four-digit year, then month
// and day of one or two digits, separated by the locale's separator, "/", "-" or ".".
std::string FormatDate(const CivilDate& date, const platform::LocaleFormats& locale);
std::optional<CivilDate> ParseDate(std::string_view text, const platform::LocaleFormats& locale);

// One digit per flag, "1" true and "0" false. Reading takes the first N characters, each a
// digit (any digit but 0 is true); a shorter text or another character rejects the text.
template <std::size_t N>
std::string FormatFlags(const std::array<bool, N>& flags) {
    std::string out;
    for (const bool flag : flags) out += flag ? '1' : '0';
    return out;
}

namespace detail {
inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}
}  // namespace detail

template <std::size_t N>
std::optional<std::array<bool, N>> ParseFlags(std::string_view text) {
    text = detail::TrimBlanks(text);
    if (text.size() < N) return std::nullopt;
    std::array<bool, N> flags{};
    for (std::size_t i = 0; i < N; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        flags[i] = text[i] != '0';
    }
    return flags;
}

// The attribute conditions: one digit each (0 clear, 1 set, 2 either). Reading takes the
// first five characters, each a digit; digits above 2 are kept (they never match an entry).
std::string FormatAttr(const std::array<int16_t, 5>& attr);
std::optional<std::array<int16_t, 5>> ParseAttr(std::string_view text);

}  // namespace kartolin::settings::codec
