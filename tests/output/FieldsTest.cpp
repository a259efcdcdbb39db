// Header and footer fields, the filter description and the volume label.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "output/Fields.h"
#include "tests/output/OutputFixture.h"

using namespace kartolin;

namespace {

using outputtest::Fixture;

// Each test starts from a fixture with a fixed clock, changes only the settings, run state or
// locale it is about, and compares the returned text exactly. Header and footer texts go through
// ExpandHeaderFields, which reads them from the fixture's context, so everything must be set
// before the call. Expand stores the header in the settings first and passes true to ask for the
// header, not the footer. The filter description and the volume label are also called directly,
// without a header around them.
std::string Expand(Fixture& f, const std::string& header) {
    f.settings.Header = header;
    return output::ExpandHeaderFields(f.ctx, true);
}

TEST(ExpandHeaderFields, ReplacesEachCodeInOrderOnTheResultOfTheStepBefore) {
    struct Case {
        const char* what;
        const char* path;
        const char* filterName;
        const char* header;
        int32_t page;
        const char* expected;
    };
    // The name filter is on; the clock says 05/03/2024 14:07 (UTC, the test programs' zone).
    const Case cases[] = {
        {"the default header", "/data/Listing", "*.txt", "Kartolin - %d %t   %p (%g)", 0,
         "Kartolin - 05/03/2024 14:07   /data/Listing (*.txt)"},
        {"a path holding %n gets the page number", "/data/%n", "*.txt", "%p", 7, "/data/7"},
        {"a path holding %f, %d and %t gets them too", "/x%f%d%t", "*.txt", "%p", 0, "/x*.txt05/03/202414:07"},
        {"an inserted %p is not replaced again", "/a%p", "*.txt", "%p", 0, "/a%p"},
        {"a filter name holding %p keeps it", "/data", "*%p.txt", "%f", 0, "*%p.txt"},
        {"a filter name holding %n gets the page number", "/data", "*%n.txt", "%f", 4, "*4.txt"},
        {"every occurrence", "/r", "*.txt", "%p-%p-%n-%n", 3, "/r-/r-3-3"},
        {"capitals are not codes", "/data", "*.txt", "%P %L %F %G %D %T %N", 3, "%P %L %F %G %D %T %N"},
        {"the page number is 16-bit", "/data", "*.txt", "%n", 65537, "1"},
        {"the page number is signed 16-bit", "/data", "*.txt", "%n", 40000, "-25536"},
        {"a title without pages shows 0", "/data", "*.txt", "%n", 0, "0"},
        {"text without codes", "/data", "*.txt", "plain % text", 0, "plain % text"},
    };
    // The order of the steps decides the results: %p goes in first, so codes in a path are still
    // seen by the later steps, and "/data/%n" on page 7 ends as "/data/7". %f goes in after %p but
    // before %n, so a filter name keeps its %p while its %n becomes the number. Page numbers wrap
    // at 16 bits: 65537 - 65536 = 1, and 40000 - 65536 = -25536.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // With only the name filter on, %f and %g both give the filter name.
        f.settings.Filter = {true, false, false, false};
        f.settings.FilterName = c.filterName;
        f.settings.Path = c.path;
        f.run.PageNumber = c.page;
        EXPECT_EQ(Expand(f, c.header), c.expected);
    }
}

TEST(ExpandHeaderFields, FindListsBlankTheFirstFourCodes) {
    for (int32_t format : {settings::kFindWindowList, settings::kListFile}) {
        Fixture f;
        f.settings.Format = static_cast<settings::ListingFormat>(format);
        // Three filters are on, so an empty %f or %g here comes from the listing format and not
        // from filters being off.
        f.settings.Filter = {true, true, true, false};
        EXPECT_EQ(Expand(f, "[%p|%l|%f|%g] %d %t %n"), "[|||] 05/03/2024 14:07 0") << format;
    }
}

TEST(ExpandHeaderFields, NameFilterOffGivesNothingForF) {
    Fixture f;
    f.settings.Filter = {false, false, false, false};
    // The name is filled in although its filter is off: the switch decides, not whether there is a
    // text.
    f.settings.FilterName = "*.txt";
    EXPECT_EQ(Expand(f, "<%f><%g>"), "<><>");
}

TEST(ExpandHeaderFields, FooterWhenHeaderNotWanted) {
    Fixture f;
    // Both texts are set at once, so only the flag passed to the call can select between them.
    f.settings.Header = "head %n";
    f.settings.Footer = "- %n -";
    f.run.PageNumber = 12;
    EXPECT_EQ(output::ExpandHeaderFields(f.ctx, false), "- 12 -");
    EXPECT_EQ(output::ExpandHeaderFields(f.ctx, true), "head 12");
}

TEST(ExpandHeaderFields, DateAndTimeInLocalTimeWithTheRunsPatternAndSeparators) {
    Fixture f;
    f.run.DateFormatString = "yyyy/mm/dd";
    f.locale.dateSeparator = "-";
    f.locale.timeSeparator = ".";
    // A zone two hours east of UTC, as a POSIX TZ rule (no time-zone data needed).
    const std::string saved = std::getenv("TZ") ? std::getenv("TZ") : "UTC";
    // POSIX rules count the offset westwards, so -2 lies east of UTC and 14:07 becomes 16:07. The
    // zone belongs to the whole process and must be put back for the tests that expect UTC.
    setenv("TZ", "XST-2", 1);
    tzset();
    // The result is kept so that the old zone is back before anything is compared.
    const std::string expanded = Expand(f, "%d %t");
    setenv("TZ", saved.c_str(), 1);
    tzset();
    EXPECT_EQ(expanded, "2024-03-05 16.07");
}

TEST(ExpandHeaderFields, VolumeLabelOfAPathWithoutLabelIsMessage119) {
    Fixture f;
    // The path does not exist, so no label can be read for it.
    f.settings.Path = "/no/such/directory/anywhere";
    EXPECT_EQ(Expand(f, "[%l]"), "[(no label)]");
    EXPECT_EQ(output::VolumeLabel(f.settings, f.messages), "(no label)");
}

TEST(FilterDescription, DescribesNameSizeAndDateFilters) {
    struct Case {
        const char* what;
        std::array<bool, 4> filter;
        const char* name;
        bool atLeast;
        int32_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing on", {false, false, false, false}, "*.txt", true, 0, ""},
        {"name only, two patterns, commas kept", {true, false, false, false}, "*.txt,*.doc", true, 0, "*.txt,*.doc"},
        {"at most 1000", {false, true, false, false}, "*.*", false, 1000, "<1000 kb"},
        {"at least 5", {false, true, false, false}, "*.*", true, 5, ">5 kb"},
        {"dates only", {false, false, true, false}, "*.*", true, 0, "01/02/20 - 12/31/21"},
        {"all three", {true, true, true, false}, "*.txt", true, 5, "*.txt, >5 kb, 01/02/20 - 12/31/21"},
        {"the attribute filter is not described", {false, false, false, true}, "*.*", true, 0, ""},
    };
    // Parts are joined by ", " in the order name, size, dates, and a filter that is off leaves no
    // separator behind. The size sign follows FilterSizeMin: true with 5 gives ">5 kb", false with
    // 1000 gives "<1000 kb".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.settings.Filter = c.filter;
        f.settings.FilterName = c.name;
        f.settings.FilterSizeMin = c.atLeast;
        f.settings.FilterSize = c.size;
        // The dates are set in every case, so they may appear only where the third switch is on.
        f.settings.FilterDateMin = {2020, 1, 2};
        f.settings.FilterDateMax = {2021, 12, 31};
        EXPECT_EQ(output::FilterDescription(f.settings, f.messages, f.locale), c.expected);
    }
}

TEST(FilterDescription, DatesUseTheLocalesShortDate) {
    Fixture f;
    f.settings.Filter = {false, false, true, false};
    f.settings.FilterDateMin = {2020, 1, 2};
    f.settings.FilterDateMax = {2021, 12, 31};
    // Pattern and separator are set apart: the "/" in the pattern stands for the separator, so 2
    // January 2020 becomes 02.01.2020.
    f.locale.shortDatePattern = "dd/mm/yyyy";
    f.locale.dateSeparator = ".";
    EXPECT_EQ(output::FilterDescription(f.settings, f.messages, f.locale), "02.01.2020 - 31.12.2021");
}

}  // namespace
