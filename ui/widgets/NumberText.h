// Reading and writing the numbers that the dialogs' text boxes hold. Plain C++: no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Locale.h"

namespace kartolin::ui {

// The whole number nearest to `value`, halves to the even neighbour (12.5 gives 12,
// 13.5 gives 14). Infinities and NaN are returned as they are.
double RoundHalfEven(double value);

// A number in the user's format: blanks around it, an optional sign, digits with at most
// one decimal separator (the locale's) and at least one digit. No grouping, no exponent.
std::optional<double> ParseLocaleNumber(std::string_view text, const platform::LocaleFormats& locale);

// The number that the text begins with, read with "." as the decimal point and blanks
// (spaces, tabs, line ends) ignored wherever they stand; an exponent (E or D) is taken.
// 0 when the text does not begin with a number ("12abc" gives 12, "abc" 0); a number too
// large for a double gives an infinity.
double LeadingNumber(std::string_view text);

// A whole decimal number: blanks around it and an optional sign allowed, nothing else.
std::optional<int64_t> ParseWholeNumber(std::string_view text);

// A single-precision value as decimal text in the user's format, at most seven
// significant digits (0.17 for the float nearest 0.17, 5 for 5).
std::string FormatSingle(float value, const platform::LocaleFormats& locale);

}  // namespace kartolin::ui
