// Shortening of printed texts to a measured width: names keep their extension visible,
// and every cut works on whole characters (UTF-8 code points).
#pragma once

#include <string>
#include <string_view>

#include "text/TextMeasure.h"

namespace kartolin::printer {

// A width or limit as a whole number of page units, rounded to the nearest, halves to even.
double WholeUnits(double value);

// Cuts characters off the end until the text fits `limit`; a text of two or more
// characters keeps at least one, a one-character text that does not fit becomes empty.
std::string ShrinkToWidth(std::string_view text, double limit, const text::TextMeasure& measure);

// The text unchanged when it fits `width`; else its base shortened, "...", and the part
// from the last "." on (itself shortened and followed by "..." when it is wider than a
// third of the width).
std::string FitText(std::string_view text, double width, const text::TextMeasure& measure);

// The text with every control character (0x00-0x1F, 0x7F) shown as "?": a name holding a
// line break or a tab must not break the printed line.
std::string Printable(std::string_view text);

}  // namespace kartolin::printer
