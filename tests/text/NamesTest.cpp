#include <gtest/gtest.h>

#include <string>

#include "platform/Attributes.h"
#include "text/Names.h"
#include "text/TextMeasure.h"

using namespace kartolin;

namespace {

using text::DisplayCase;
using text::ShortenPath;

std::string Repeat(std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(DisplayCase, OneCaseBecomesCapitalAndSmallLetters) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"2007", "2007"},  // no letters: equal to both forms
        {"ABC", "Abc"},
        {"abc", "Abc"},
        {"aBc", "aBc"},
        {"NOTES", "Notes"},
        {"README.TXT", "Readme.txt"},
        {"readme.txt", "Readme.txt"},
        {"ReadMe.txt", "ReadMe.txt"},
        {"_UNDER", "_under"},
        {"  SPACED  ", "Spaced"},  // trimmed first
        {std::string("NUL\0REST", 8), "Nul"},
        {"", ""},
        {"ÄBC", "Äbc"},
        {"äbc", "Äbc"},
        {"ÄbC", "ÄbC"},
        {"ÉTÉ.TXT", "Été.txt"},
        {"日本", "日本"},  // no case at all
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayCase(c.name), c.shown) << c.name;
}

TEST(DisplayCase, KeepsAtMost256Characters) {
    // Characters are counted, not bytes: 300 two-byte letters keep 256 letters.
    EXPECT_EQ(DisplayCase(Repeat("A", 300)), "A" + Repeat("a", 255));
    EXPECT_EQ(DisplayCase(Repeat("ä", 300)), "Ä" + Repeat("ä", 255));
    EXPECT_EQ(DisplayCase(Repeat("Ä", 256)), "Ä" + Repeat("ä", 255));
    // A mixed-case name is left whole.
    const std::string mixed = "Ab" + Repeat("c", 298);
    EXPECT_EQ(DisplayCase(mixed), mixed);
}

TEST(AttributeText, OneColumnPerBit) {
    using namespace platform;
    EXPECT_EQ(text::AttributeText(0), "     ");
    EXPECT_EQ(text::AttributeText(kAttrDirectory), "d    ");
    EXPECT_EQ(text::AttributeText(kAttrArchive | kAttrHidden), " a  h");
    EXPECT_EQ(text::AttributeText(kAttrReadOnly | kAttrSystem), "  rs ");
    EXPECT_EQ(text::AttributeText(kAttrDirectory | kAttrArchive | kAttrReadOnly | kAttrSystem | kAttrHidden | 8u),
              "darsh");
}

TEST(FixedPitchMeasure, CountsCharacters) {
    const text::FixedPitchMeasure one;
    EXPECT_EQ(one.Width(""), 0);
    EXPECT_EQ(one.Width("abc"), 3);
    EXPECT_EQ(one.Width("äöü"), 3);
    EXPECT_EQ(one.Width("日本語"), 3);
    EXPECT_EQ(one.Width("😀"), 1);
    EXPECT_EQ(one.Width("a\xff"
                        "b"),
              3);                     // an invalid byte is one character
    EXPECT_EQ(one.Width("\xc3"), 1);  // a cut-off sequence too
    EXPECT_EQ(one.Width("\xe2\x82"), 2);
    EXPECT_EQ(one.Width("\xc0\xaf"), 2);      // overlong form: two invalid bytes
    EXPECT_EQ(one.Width("\xed\xa0\x80"), 3);  // an encoded surrogate
    EXPECT_EQ(text::FixedPitchMeasure(2.5).Width("abcd"), 10);
}

TEST(ShortenPath, CutsTheHeadUntilItFits) {
    const text::FixedPitchMeasure measure;
    struct Case {
        const char* path;
        double width;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/user/file.txt", 20, "/home/user/file.txt"},  // 19 < 20: whole
        {"/home/user/file.txt", 19, "/home/.../file.txt"},   // must be narrower, not equal
        {"/home/user/file.txt", 17, "/hom.../file.txt"},
        {"/home/user/file.txt", 14, "/.../file.txt"},
        {"/home/user/file.txt", 13, ".../file.txt"},  // nothing of the head fits
        {"/home/user/file.txt", 5, ".../file.txt"},   // still too wide: the tail stays
        {"/file.txt", 5, ".../file.txt"},             // the head is empty from the start
        {"file.txt", 8, ".../file.txt"},              // no separator at all
        {"file.txt", 9, "file.txt"},
        {"/abc/def/", 9, "/abc.../"},         // a path ending in the separator
        {"/äöü/ßx/日本", 10, "/äö.../日本"},  // cut by characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortenPath(c.path, c.width, measure), c.shown) << c.path << " in " << c.width;
    }
}

// The longest fitting head, whatever the widths of its characters.
TEST(ShortenPath, AgreesWithCuttingOneCharacterAtATime) {
    class WideDigits final : public text::TextMeasure {
    public:
        double Width(std::string_view text) const override {
            double width = 0;
            for (const char c : text) width += c >= '0' && c <= '9' ? 3.0 : 1.0;
            return width;
        }
    };
    const WideDigits measure;
    const std::string path = "/a1b22c333/d4444e/55555/name7";
    for (double width = 0; width < measure.Width(path) + 2; width += 0.5) {
        std::string head = path.substr(0, path.rfind('/'));
        const std::string tail = path.substr(path.rfind('/'));
        std::string expected;
        if (measure.Width(path) < width) {
            expected = path;
        } else {
            while (!head.empty() && !(measure.Width(head + "..." + tail) < width)) head.pop_back();
            expected = head + "..." + tail;
        }
        EXPECT_EQ(ShortenPath(path, width, measure), expected) << width;
    }
}

}  // namespace
