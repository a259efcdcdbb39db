// The pieces of PDF syntax: numbers, glyph strings whose bytes a reader would take as
// delimiters, UTF-16 of characters beyond the first plane, ToUnicode blocks.
#include <gtest/gtest.h>

#include <string>

#include "printer/pdf/PdfSyntax.h"

namespace {

using namespace kartolin::printer::pdf;

// Each test calls one helper and compares the bytes it wrote; the ToUnicode map alone is searched
// for fragments instead.
TEST(PdfSyntax, NumbersHaveAtMostTwoDecimalsAndNoTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {12, "12"},    {3.5, "3.5"},          {-0.25, "-0.25"},   {0.004, "0"},
        {-0.004, "0"}, {1234.567, "1234.57"}, {841.89, "841.89"}, {-15.1, "-15.1"},
    };
    for (const auto& [value, expected] : cases) {
        std::string out;
        AppendNumber(out, value);
        EXPECT_EQ(out, expected) << value;
    }
}

TEST(PdfSyntax, GlyphStringsEscapeDelimitersAndLineEnds) {
    // Each glyph is written as two bytes, high byte first, so 0x2900 gives ")" then NUL, and
    // 0x5C0D gives a backslash then a carriage return.
    const uint32_t glyphs[] = {0x0028, 0x2900, 0x5C0D, 0x0A41};
    std::string out;
    AppendGlyphString(out, glyphs, 4);
    // The explicit lengths 4 and 1 keep the NUL bytes, at which a plain literal would end.
    EXPECT_EQ(out, std::string("(\0\\(", 4) + "\\)" + std::string("\0", 1) + "\\\\\\r" + "\\nA)");
}

TEST(PdfSyntax, Utf16OfAstralCharactersIsASurrogatePair) {
    std::string out;
    // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D, its lower ten bits 0x200 give
    // DE00.
    AppendUtf16Hex(out, U"A\u00E9\U0001F600");
    EXPECT_EQ(out, "004100E9D83DDE00");
}

TEST(PdfSyntax, ToUnicodeMapHasBlocksOfAtMostAHundred) {
    std::vector<std::pair<uint32_t, std::u32string>> texts;
    for (uint32_t g = 1; g <= 150; ++g) texts.emplace_back(g, std::u32string(1, U'a'));
    // Entry 151 (hex 97) leaves 51 for the second block.
    texts.emplace_back(151, U"ffi");
    const std::string map = ToUnicodeMap(texts);
    EXPECT_NE(map.find("100 beginbfchar"), std::string::npos);
    EXPECT_NE(map.find("51 beginbfchar"), std::string::npos);
    EXPECT_NE(map.find("<0097> <006600660069>"), std::string::npos);  // a ligature's three letters
}

}  // namespace
