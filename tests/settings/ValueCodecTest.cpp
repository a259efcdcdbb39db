// The value texts that are accepted although the program never writes them, and the
// exact texts it writes where the store or a filter file depend on them.
#include <gtest/gtest.h>

#include "settings/ValueCodec.h"
#include "tests/settings/SettingsFixture.h"

using namespace kartolin;

namespace {

using namespace settings::codec;

// Feeds the value parsers and formatters texts at the edge of what they accept. A refused text
// gives an empty result instead of a nearby value, so the caller can tell bad input from a real
// zero or false. The locale is passed in, which lets a test change a single separator and leave
// the rest of the C locale as it is.
TEST(ValueCodecTest, BooleansAcceptWordsAndNumbers) {
    const auto c = settingstest::CLocale();
    EXPECT_EQ(ParseBool("True", c), true);
    EXPECT_EQ(ParseBool("false", c), false);
    // Blanks around the word and its case do not matter.
    EXPECT_EQ(ParseBool(" TRUE ", c), true);
    EXPECT_EQ(ParseBool("0", c), false);
    EXPECT_EQ(ParseBool("-1", c), true);
    EXPECT_EQ(ParseBool("2.5", c), true);
    EXPECT_EQ(ParseBool("0.0", c), false);
    EXPECT_EQ(ParseBool("Yes", c), std::nullopt);
    EXPECT_EQ(ParseBool("", c), std::nullopt);
    // The whole text must be a number; a valid beginning is not enough.
    EXPECT_EQ(ParseBool("1x", c), std::nullopt);
}

TEST(ValueCodecTest, IntegersAreCheckedAgainstTheirType) {
    EXPECT_EQ(ParseIntAs<int16_t>("-32768"), -32768);
    // One above the largest int16_t, 32767: it is refused and does not wrap round to -32768.
    EXPECT_EQ(ParseIntAs<int16_t>("32768"), std::nullopt);
    EXPECT_EQ(ParseIntAs<int16_t>("+7"), 7);
    EXPECT_EQ(ParseIntAs<int32_t>("2147483648"), std::nullopt);
    // Too long even for 64 bits, so the overflow already has to be caught while the digits are
    // read.
    EXPECT_EQ(ParseIntAs<int32_t>("99999999999999999999999"), std::nullopt);
    EXPECT_EQ(ParseIntAs<int32_t>("1.0"), std::nullopt);
    EXPECT_EQ(ParseIntAs<int32_t>("--1"), std::nullopt);
}

TEST(ValueCodecTest, FloatsUseTheLocaleSeparatorAndReadBackExactly) {
    auto de = settingstest::CLocale();
    de.decimalSeparator = ",";
    const auto c = settingstest::CLocale();
    EXPECT_EQ(FormatFloat(20, c), "20");
    // The shortest text that reads back as the same float, not the longer digits that 0.1f shows
    // as a double.
    EXPECT_EQ(FormatFloat(0.1f, de), "0,1");
    for (const float value : {0.1f, 12.7f, -3.25f, 1e-7f, 123456.78f}) {
        EXPECT_EQ(ParseFloat(FormatFloat(value, de), de), value);
        EXPECT_EQ(ParseFloat(FormatFloat(value, c), c), value);
    }
    EXPECT_EQ(ParseFloat("2.5", de), 2.5f);  // a file written under a "." locale
    // A thousands separator is refused. A dot is accepted as the decimal sign in both locales, but
    // a comma only where the locale uses it.
    EXPECT_EQ(ParseFloat("1.000,5", de), std::nullopt);
    EXPECT_EQ(ParseFloat("2,5", c), std::nullopt);
    EXPECT_EQ(ParseFloat("-inf", c), std::nullopt);
    EXPECT_EQ(ParseFloat("0x10", c), std::nullopt);
}

TEST(ValueCodecTest, Dates) {
    auto de = settingstest::CLocale();
    de.dateSeparator = ".";
    const auto c = settingstest::CLocale();
    // Formatting pads month and day to two digits, while parsing below also takes "2024/2/29".
    EXPECT_EQ(FormatDate({1980, 1, 1}, c), "1980/01/01");
    EXPECT_EQ(FormatDate({2039, 12, 31}, de), "2039.12.31");
    EXPECT_EQ(ParseDate("2024/2/29", c), (settings::CivilDate{2024, 2, 29}));
    // A dash is accepted although this locale separates with a slash.
    EXPECT_EQ(ParseDate("1999-12-31", c), (settings::CivilDate{1999, 12, 31}));
    EXPECT_EQ(ParseDate("2039.12.31", de), (settings::CivilDate{2039, 12, 31}));
    EXPECT_EQ(ParseDate("2023/2/29", c), std::nullopt);
    // 1900 divides by 100 but not by 400, so it is no leap year.
    EXPECT_EQ(ParseDate("1900/02/29", c), std::nullopt);
    EXPECT_EQ(ParseDate("2000/13/01", c), std::nullopt);
    EXPECT_EQ(ParseDate("2000/01/01/", c), std::nullopt);
}

TEST(ValueCodecTest, FlagsAndAttributeDigits) {
    EXPECT_EQ(FormatFlags(std::array<bool, 4>{true, false, false, true}), "1001");
    // Longer texts give their first characters; any digit but 0 is true.
    EXPECT_EQ(ParseFlags<5>("0100011111"), (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(ParseFlags<4>("9020"), (std::array<bool, 4>{true, false, true, false}));
    // Too few characters are refused, and none are filled in.
    EXPECT_EQ(ParseFlags<4>("100"), std::nullopt);
    // The dash falls within the four characters that are read, so the text is refused.
    EXPECT_EQ(ParseFlags<4>("10-1"), std::nullopt);
    // Only the first five characters are looked at, so the letters after them do no harm.
    EXPECT_EQ(ParseAttr("22002xyz"), (std::array<int16_t, 5>{2, 2, 0, 0, 2}));
    // A digit above 2 is kept: the entry filter then lists nothing while it is on.
    EXPECT_EQ(ParseAttr("92002"), (std::array<int16_t, 5>{9, 2, 0, 0, 2}));
    EXPECT_EQ(ParseAttr("2200"), std::nullopt);
}

}  // namespace
