// Shortening of printed texts to a measured width: names keep their extension visible,
// and every cut works on whole characters (UTF-8 code points).
#pragma once

#include <string>
#include <string_view>

#include "text/TextMeasure.h"

namespace kartolin::printer {

// A width or limit as a whole number of page units, rounded to the nearest, halves to even.
double WholeUnits(double value);

// A shortening limit: the width in steps of `step` page units (rounded to the nearest,
// halves to even), but never wider than the width itself, so a shortened text always ends
// inside its column whatever the unit. `step` is one millimetre in page units.
double LimitOf(double width, double step = 1);

// Cuts characters off the end until the text fits `limit`; a text of two or more
// characters keeps at least one, a one-character text that does not fit becomes empty.
std::string ShrinkToWidth(std::string_view text, double limit, const text::TextMeasure& measure);

// The text unchanged when it fits `width`; else its base shortened, "...", and the part
// from the last "." on (itself shortened and followed by "..." when it is wider than a
// third of the width). The limits are LimitOf(..., step).
std::string FitText(std::string_view text, double width, const text::TextMeasure& measure, double step = 1);

// FitText, and where even that is wider than `width` (a column narrower than "x..." and
// the extension), the result cut at its end to the width, down to nothing: the text never
// reaches past its column.
std::string FitInside(std::string_view text, double width, const text::TextMeasure& measure, double step = 1);

// A path fitted to `width`: ShortenPath (the head of the parent cut in its middle), and
// where even its last name is too wide, that shortened as FitText does.
std::string FitPath(std::string_view path, double width, const text::TextMeasure& measure, double step = 1);

// The text with every control character (0x00-0x1F, 0x7F) shown as "?": a name holding a
// line break or a tab must not break the printed line.
std::string Printable(std::string_view text);

}  // namespace kartolin::printer
