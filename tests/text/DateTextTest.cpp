/*
 * Checks how dates are written from a pattern and how file times become local dates. The first two
 * tests run one pattern table through the formats read from the active locale, and the third fills
 * in the separators by hand. The last one changes the process-wide time zone and puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/Locale.h"
#include "platform/Time.h"
#include "text/DateText.h"
#include "tests/support/TempTree.h"
#include "tests/text/ScopedLocale.h"

using namespace kartolin;

namespace {

using text::FormatDate;

// The six date patterns of the settings, as the listing uses them (with " hh:nn").
struct PatternCase {
    const char* pattern;
    const char* c;       // C.UTF-8: "/" and ":"
    const char* german;  // de_DE.UTF-8: "." and ":"
};

// "mm" is the month and "nn" the minutes; "/" and ":" stand for the locale's separators, which is
// why the German column has dots.
const PatternCase kPatterns[] = {
    {"dd/mm/yy hh:nn", "09/04/07 08:05", "09.04.07 08:05"},
    {"mm/dd/yy hh:nn", "04/09/07 08:05", "04.09.07 08:05"},
    {"yy/mm/dd hh:nn", "07/04/09 08:05", "07.04.09 08:05"},
    {"dd/mm/yyyy hh:nn", "09/04/2007 08:05", "09.04.2007 08:05"},
    {"mm/dd/yyyy hh:nn", "04/09/2007 08:05", "04.09.2007 08:05"},
    {"yyyy/mm/dd hh:nn", "2007/04/09 08:05", "2007.04.09 08:05"},
};

// Month, day, hour and minute are single digits, so missing zero padding shows, and 59 seconds
// must not round 08:05 up to 08:06.
const platform::LocalDateTime kWhen{2007, 4, 9, 8, 5, 59};

TEST(FormatDate, SixPatternsInTheCLocale) {
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    for (const auto& c : kPatterns) EXPECT_EQ(FormatDate(c.pattern, kWhen, locale), c.c) << c.pattern;
}

TEST(FormatDate, SixPatternsInTheGermanLocale) {
    testutils::ScopedLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.ok()) << "de_DE.UTF-8 is not installed";
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    // Checked first, so that a locale without the dot stops the test here instead of failing all
    // six patterns.
    ASSERT_EQ(locale.dateSeparator, ".");
    for (const auto& c : kPatterns) EXPECT_EQ(FormatDate(c.pattern, kWhen, locale), c.german) << c.pattern;
}

TEST(FormatDate, SeparatorsLiteralsAndYears) {
    platform::LocaleFormats locale;
    locale.dateSeparator = "-";
    locale.timeSeparator = "h";
    EXPECT_EQ(FormatDate("yyyymmddhhnn", kWhen, locale), "200704090805");  // the sort key
    EXPECT_EQ(FormatDate("yyyy/mm/dd hh:nn", kWhen, locale), "2007-04-09 08h05");
    // Anything that is not a field or a separator is copied, single letters included.
    EXPECT_EQ(FormatDate("d m y h n [s] yyy", kWhen, locale), "d m y h n [s] 07y");
    EXPECT_EQ(FormatDate("", kWhen, locale), "");
    // "yyyy" pads to four digits but does not cut longer years, while "yy" keeps the last two: 987
    // gives 0987 and 87, 12345 gives 12345 and 45.
    EXPECT_EQ(FormatDate("yyyy yy", platform::LocalDateTime{987, 1, 1}, locale), "0987 87");
    EXPECT_EQ(FormatDate("yyyy yy", platform::LocalDateTime{12345, 1, 1}, locale), "12345 45");
    EXPECT_EQ(FormatDate("hh:nn", platform::LocalDateTime{2000, 12, 31, 23, 59, 59}, locale), "23h59");
    locale = platform::LocaleFormats{};  // separators not given: those of the C locale
    EXPECT_EQ(FormatDate("dd/mm/yy hh:nn", kWhen, locale), "09/04/07 08:05");
}

TEST(FileTimeToLocalDate, FollowsTheTimeZone) {
    const int64_t t = testsupport::UtcSeconds(2007, 4, 9, 23, 30, 15);
    EXPECT_EQ(text::FileTimeToLocalDate(t), (platform::LocalDateTime{2007, 4, 9, 23, 30, 15}));
    // Central European Summer Time is two hours ahead: the next day.
    setenv("TZ", "Europe/Berlin", 1);
    // The C library takes up a changed TZ through tzset. The result is stored and UTC restored
    // before the comparison, so later tests do not run in Berlin time.
    tzset();
    const platform::LocalDateTime berlin = text::FileTimeToLocalDate(t);
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(berlin, (platform::LocalDateTime{2007, 4, 10, 1, 30, 15}));
}

}  // namespace
