/*
 * Checks how byte counts become short texts: a grouped number, a space and a two-character unit.
 * Tests read the number formats from the C locale that is active at that moment, or fill them in
 * by hand, and pass them to the formatter together with the unit names. A locale must therefore be
 * switched before its formats are read. The expected texts are exact, trailing spaces included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/Locale.h"
#include "text/SizeText.h"
#include "tests/text/ScopedLocale.h"
#include "lang/MessageTable.h"

using namespace kartolin;
using lang::Msg;

namespace {

using text::FormatGrouped;
using text::FormatSize;
using text::FormatSizeFixed;

// Sets just the five unit messages, which is all the size texts need from the table. "b" has one
// character, so it shows up padded, as in "0 b ".
lang::MessageTable EnglishUnits() {
    lang::MessageTable messages;
    messages.at(Msg::UnitBytes) = "b";
    messages.at(Msg::UnitKilobytes) = "kb";
    messages.at(Msg::UnitMegabytes) = "Mb";
    messages.at(Msg::UnitGigabytes) = "Gb";
    messages.at(Msg::UnitTerabytes) = "Tb";
    return messages;
}

// The cast comes before the shift because shifting a 32-bit int by 40 is undefined.
constexpr int64_t kTiB = int64_t{1} << 40;

struct SizeCase {
    int64_t size;
    const char* text;
};

// The number is divided by 1024, dropping the remainder, for as long as it has five or more digits
// and a larger unit is left. 10240000 gives 10000 kb, still five digits, and so 9 Mb. One byte
// less gives 9,999 kb and stops there. The largest int64_t ends at 8,388,607 Tb because no unit
// follows.
TEST(FormatSize, UnitsAndGroupingInTheCLocale) {
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    ASSERT_EQ(locale.thousandsSeparator, ",");  // C.UTF-8 has none: "," stands in
    const lang::MessageTable messages = EnglishUnits();
    const SizeCase cases[] = {
        {0, "0 b "},
        {1, "1 b "},
        {999, "999 b "},
        {1000, "1,000 b "},
        {9999, "9,999 b "},
        {10000, "9 kb"},  // 9.77 rounds down
        {10239, "9 kb"},
        {10240, "10 kb"},
        {10239999, "9,999 kb"},
        {10240000, "9 Mb"},   // 10,000 kb: five digits again
        {10485760, "10 Mb"},  // 10,240 kb is still five digits
        {10000LL * 1024 * 1024 - 1, "9,999 Mb"},
        {kTiB, "1,024 Gb"},
        {10000LL * 1024 * 1024 * 1024 - 1, "9,999 Gb"},
        {10 * kTiB, "10 Tb"},
        {10240 * kTiB, "10,240 Tb"},  // terabytes are never divided further
        {std::numeric_limits<int64_t>::max(), "8,388,607 Tb"},
        {-5, "-5 b "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSize(c.size, lang::SizeUnits(messages), locale), c.text) << c.size;
    }
}

// A short unit is filled up with spaces: the empty one leaves "5", the separating space and two
// more. 20000 / 1024 is 19.53, hence "19 Ki" from "Kilobytes".
TEST(FormatSize, UnitIsTwoCharactersOfTheMessage) {
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    lang::MessageTable messages;
    messages.at(Msg::UnitBytes) = "";
    messages.at(Msg::UnitKilobytes) = "Kilobytes";
    messages.at(Msg::UnitMegabytes) = "Мегабайт";  // cut by characters, not bytes
    EXPECT_EQ(FormatSize(5, lang::SizeUnits(messages), locale), "5   ");
    EXPECT_EQ(FormatSize(20000, lang::SizeUnits(messages), locale), "19 Ki");
    EXPECT_EQ(FormatSize(20000000, lang::SizeUnits(messages), locale), "19 Ме");
}

// This variant takes no messages: its unit names are built in, while the separator still comes
// from the locale.
TEST(FormatSize, FixedUnits) {
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    EXPECT_EQ(FormatSizeFixed(0, locale), "0 b ");
    EXPECT_EQ(FormatSizeFixed(9999, locale), "9,999 b ");
    EXPECT_EQ(FormatSizeFixed(10000, locale), "9 kb");
    EXPECT_EQ(FormatSizeFixed(10485760, locale), "10 Mb");
    EXPECT_EQ(FormatSizeFixed(kTiB, locale), "1,024 Gb");
    EXPECT_EQ(FormatSizeFixed(20 * kTiB, locale), "20 Tb");
}

// The locale object must live until the formats are read. Its destructor restores C.UTF-8 even
// when an ASSERT leaves the test early, so later tests are not affected.
TEST(FormatSize, GermanLocaleGroupsWithDots) {
    testutils::ScopedLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.ok()) << "de_DE.UTF-8 is not installed";
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    ASSERT_EQ(locale.thousandsSeparator, ".");
    const lang::MessageTable messages = EnglishUnits();
    EXPECT_EQ(FormatSize(9999, lang::SizeUnits(messages), locale), "9.999 b ");
    EXPECT_EQ(FormatSize(10239999, lang::SizeUnits(messages), locale), "9.999 kb");
    EXPECT_EQ(FormatSize(std::numeric_limits<int64_t>::max(), lang::SizeUnits(messages), locale), "8.388.607 Tb");
    EXPECT_EQ(FormatSizeFixed(1000, locale), "1.000 b ");
    EXPECT_EQ(FormatGrouped(1234567, locale), "1.234.567");
}

TEST(FormatGrouped, GroupsOfThree) {
    platform::LocaleFormats locale;
    locale.thousandsSeparator = "\u202f";  // a multi-byte separator (narrow no-break space)
    const std::string nb = "\u202f";
    EXPECT_EQ(FormatGrouped(0, locale), "0");
    EXPECT_EQ(FormatGrouped(999, locale), "999");
    EXPECT_EQ(FormatGrouped(1000, locale), "1" + nb + "000");
    EXPECT_EQ(FormatGrouped(123456789, locale), "123" + nb + "456" + nb + "789");
    EXPECT_EQ(FormatGrouped(-1234, locale), "-1" + nb + "234");
    // The smallest int64_t has no positive counterpart in its type, so a formatter that simply
    // negated the value would overflow here.
    EXPECT_EQ(FormatGrouped(std::numeric_limits<int64_t>::min(), locale),
              "-9" + nb + "223" + nb + "372" + nb + "036" + nb + "854" + nb + "775" + nb + "808");
    locale.thousandsSeparator.clear();  // none given: "," as in the C locale
    EXPECT_EQ(FormatGrouped(1234567, locale), "1,234,567");
}

}  // namespace
