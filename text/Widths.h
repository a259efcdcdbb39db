// Fixed-width columns of the text listing. Widths count characters: UTF-8 code points,
// an invalid byte counting as one; a cut never splits a multi-byte character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kartolin::text {

std::size_t CountChars(std::string_view text);
// The first n characters (all of the text when it has fewer).
std::string_view FirstChars(std::string_view text, std::ptrdiff_t n);

void AppendSpaces(std::string& out, std::ptrdiff_t n);
// The text padded with spaces or cut to exactly n characters (nothing for n <= 0).
void AppendPadCut(std::string& out, std::string_view text, std::ptrdiff_t n);
// Right-aligned in n: the last n characters of n spaces followed by the text.
void AppendRightAlign(std::string& out, std::string_view text, std::ptrdiff_t n);
// Writes every control character (0x00-0x1F, 0x7F) of s[from..] as "?", so that a name
// holding a line break cannot break the lines or rows of a listing. Control characters are
// single bytes in UTF-8 and never part of a longer sequence, so widths stay the same.
void MakePrintable(std::string& s, std::size_t from);

// A width of the layout (a float) as a character count: rounded to the nearest integer.
std::ptrdiff_t CharCount(float width);

}  // namespace kartolin::text
