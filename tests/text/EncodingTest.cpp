// The character sets of read files, and texts made safe for a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Encoding.h"
#include "text/TerminalText.h"

using namespace kartolin;

namespace {

// Strings with zero bytes carry an explicit length, since a plain literal would end at the first
// one. Some literals are split because a hex escape would swallow a following "A" or "B". In the
// surrogate pair, the little-endian units D83D and DE00 combine to U+1F600, four bytes in UTF-8;
// alone, D83D becomes U+FFFD and the "A" after it survives.
TEST(Encoding, FileTextsBecomeUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ASCII", "Path=C:\\Data", "Path=C:\\Data"},
        {"UTF-8 stays", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"UTF-8 mark kept for the reader", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"Windows-1252", "Caf\xE9 \x80 \x93x\x94", "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"1252's undefined bytes stay C1", "\x81\x8D", "\xC2\x81\xC2\x8D"},
        {"one invalid byte makes the whole text 1252", "\xC3\xA9 \xE9", "\xC3\x83\xC2\xA9 \xC3\xA9"},
        {"UTF-16 LE",
         std::string("\xFF\xFE"
                     "A\0\xE9\0",
                     6),
         "A\xC3\xA9"},
        {"UTF-16 BE", std::string("\xFE\xFF\0A\0\xE9", 6), "A\xC3\xA9"},
        {"UTF-16 surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {"UTF-16 lone surrogate",
         std::string("\xFF\xFE\x3D\xD8"
                     "A\0",
                     6),
         "\xEF\xBF\xBD"
         "A"},
        {"UTF-16 odd last byte",
         std::string("\xFF\xFE"
                     "A\0B",
                     5),
         "A"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text::FileTextToUtf8(c.bytes), c.text) << c.what;
}

TEST(TerminalSafe, ControlsAndInvalidBytesBecomeQuestionMarks) {
    struct Case {
        std::string text;
        std::string safe;
    } cases[] = {
        {"plain /path/na\xC3\xAFve", "plain /path/na\xC3\xAFve"},
        {"no\nsuch\x1B[31mRED", "no?such?[31mRED"},
        {"tab\tcr\rdel\x7F", "tab?cr?del?"},
        {"C1 CSI \xC2\x9B"
         "2J",
         "C1 CSI ?2J"},
        {"raw CSI \x9B"
         "2J",
         "raw CSI ?2J"},
        {"cut \xE2\x82", "cut ??"},
        {"overlong \xC0\xAF", "overlong ??"},
        {std::string("nul\0end", 7), "nul?end"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::TerminalSafe(c.text), c.safe) << c.text;
}

}  // namespace
