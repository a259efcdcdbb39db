// The small pieces of PDF syntax the surface writes: numbers, two-byte glyph strings,
// UTF-16 hex strings, and the ToUnicode map of a font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartolin::printer::pdf {

// A number with at most two decimals and no trailing zeros ("12", "3.5", "-0.25"),
// appended to `out`; -0 is written as 0.
void AppendNumber(std::string& out, double value);

// The glyphs as a literal string of two-byte codes, "(" and ")" included, with the bytes a
// reader would take as delimiters or line ends escaped.
void AppendGlyphString(std::string& out, const uint32_t* glyphs, std::size_t count);

// A text as UTF-16BE hex digits, without the angle brackets.
void AppendUtf16Hex(std::string& out, std::u32string_view text);

// The ToUnicode CMap that maps each two-byte glyph code to its text.
std::string ToUnicodeMap(const std::vector<std::pair<uint32_t, std::u32string>>& texts);

}  // namespace kartolin::printer::pdf
