// The entry filter: name patterns, size limit, date range and attribute conditions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Attributes.h"
#include "scan/Filter.h"
#include "scan/Walker.h"
#include "tests/scan/ScanHarness.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using platform::DirEntry;
using scantest::Harness;
using testsupport::UtcSeconds;

// Defaults let a case name just the property it tests: no attribute bits means a plain, visible,
// writable file, and an mtime of 0 is the start of 1970. The name is taken by value so that it can
// be moved into the entry.
DirEntry Entry(std::string name, uint32_t attributes = 0, uint64_t size = 0, int64_t mtime = 0) {
    DirEntry entry;
    entry.name = std::move(name);
    entry.attributes = attributes;
    entry.size = size;
    entry.mtime = mtime;
    return entry;
}

// Assigns all four switches before setting one, so a default in Settings cannot let a second test
// decide the result. The index is not range-checked: which must be 0 to 3, as the kFilter
// constants are.
void OnlySwitch(settings::Settings& settings, int which) {
    settings.Filter = {false, false, false, false};
    settings.Filter[static_cast<std::size_t>(which)] = true;
}

// Covers the step from the typed filter text to PatternList: cut at commas, trim blanks, append
// "*.*" to a piece without a dot. "  a.b  ,,+c " gives "a.b", an empty piece and "+c"; the empty
// piece becomes "*.*" and "+c" becomes "+c*.*". A trailing comma therefore adds a pattern that
// lists everything, and a leading sign stays in front of the completed piece.
TEST(PrepareNamePatterns, SplitsTrimsAndCompletesPieces) {
    struct Case {
        std::string filterName;
        std::vector<std::string> patterns;
    } cases[] = {
        {"*.txt", {"*.txt"}}, {"*.txt, -readme", {"*.txt", "-readme*.*"}}, {"*.txt,", {"*.txt", "*.*"}},
        {"abc", {"abc*.*"}},  {"  a.b  ,,+c ", {"a.b", "*.*", "+c*.*"}},   {"", {"*.*"}},
    };
    // Each case gets a new Harness because PatternList lives in the run context and would
    // otherwise carry over from the case before.
    for (const Case& c : cases) {
        Harness h;
        OnlySwitch(h.settings, settings::kFilterName);
        h.settings.FilterName = c.filterName;
        scan::PrepareNamePatterns(h.ctx);
        EXPECT_EQ(h.ctx.PatternList, c.patterns) << "FilterName \"" << c.filterName << "\"";
    }
}

// The list is filled beforehand with a value that FilterName could not produce, so both clearing
// it and rebuilding it from "*.doc" would show up.
TEST(PrepareNamePatterns, LeavesPatternsAloneWhenTheNameSwitchIsOff) {
    Harness h;
    h.settings.Filter = {false, false, false, false};
    h.settings.FilterName = "*.doc";
    h.ctx.PatternList = {"kept"};
    scan::PrepareNamePatterns(h.ctx);
    EXPECT_EQ(h.ctx.PatternList, std::vector<std::string>{"kept"});
}

// Matching ignores case, and a name without a dot is compared as if it ended in one: "abc" becomes
// "abc.", which fits "abc*.*", while "noext" fits "*.*". An excluding pattern wins over an
// including one: "README.TXT" fits "*.txt" but also "-readme*.*", so it is not listed.
TEST(MatchesFilter, NamePatterns) {
    struct Case {
        std::string filterName;
        std::string name;
        bool listed;
    } cases[] = {
        {"*.txt,-readme", "notes.txt", true},
        {"*.txt,-readme", "README.TXT", false},
        {"*.txt,-readme", "Readme", false},  // -readme*.* fits README. too
        {"*.txt,-readme", "readme.doc", false},
        {"*.txt,-readme", "a.doc", false},
        {"-*.bak", "a.bak", false},
        {"-*.bak", "a.txt", false},  // only "-" patterns: nothing is listed
        {"*.txt,", "anything.doc", true},
        {"*.txt,", "noext", true},
        {"abc", "ABC.TXT", true},
        {"abc", "abcdef.doc", true},
        {"abc", "abc", true},
        {"abc", "xabc.txt", false},
        {"*.txt", "Docs", false},  // matched as "Docs."
        {"+*.c,+*.h", "main.h", true},
        {"+*.c,+*.h", "main.cpp", false},
        {"*.*,-*.o", "main.o", false},
        {"file#.txt", "file7.txt", true},
        {"file#.txt", "filex.txt", false},
        {"[a-c]*.txt", "Beta.txt", true},
        {"[a-c]*.txt", "delta.txt", false},
        {"[!a-c]*.txt", "delta.txt", true},
        {"[!a-c]*.txt", "alpha.txt", false},
        {"a[b.txt", "a[b.txt", true},  // an unclosed "[" is an ordinary character
        {"a[b.txt", "ab.txt", false},
        {"*.*", "no_dot_at_all", true},
    };
    for (const Case& c : cases) {
        Harness h;
        OnlySwitch(h.settings, settings::kFilterName);
        h.settings.FilterName = c.filterName;
        // Has to come after FilterName is set and before MatchesFilter, which gets the same
        // context and with it the patterns prepared here.
        scan::PrepareNamePatterns(h.ctx);
        EXPECT_EQ(scan::MatchesFilter(h.ctx, Entry(c.name)), c.listed)
            << "filter \"" << c.filterName << "\", name \"" << c.name << "\"";
    }
}

// Both directions include the limit itself, counted in units of 1024 bytes: for 10 kB the edge is
// 10240, so "at least" refuses 10239 and "at most" refuses 10241. The large cases guard the
// multiplication: 2097152 * 1024 is 2147483648, one more than a signed 32-bit integer holds.
TEST(MatchesFilter, SizeLimitIncludesTheEdge) {
    struct Case {
        bool atLeast;
        int32_t kilobytes;
        uint64_t size;
        bool listed;
    } cases[] = {
        {true, 10, 10240, true},
        {true, 10, 10239, false},
        {true, 10, 0, false},
        {false, 10, 10240, true},
        {false, 10, 10241, false},
        {false, 10, 0, true},
        {true, 0, 0, true},
        // 2,097,152 kB (2 GiB) and more: the threshold is computed in 64 bits.
        {true, 2097152, uint64_t{2147483648}, true},
        {true, 2097152, uint64_t{2147483647}, false},
        {false, 2147483647, uint64_t{2147483647} * 1024, true},
        {false, 2147483647, uint64_t{2147483647} * 1024 + 1, false},
        {true, 4194304, uint64_t{5} << 30, true},  // 4 GiB limit, 5 GiB file
    };
    for (const Case& c : cases) {
        Harness h;
        OnlySwitch(h.settings, settings::kFilterSize);
        h.settings.FilterSizeMin = c.atLeast;
        h.settings.FilterSize = c.kilobytes;
        scan::PrepareNamePatterns(h.ctx);
        EXPECT_EQ(scan::MatchesFilter(h.ctx, Entry("f.bin", 0, c.size)), c.listed)
            << (c.atLeast ? "at least " : "at most ") << c.kilobytes << " kB, size " << c.size;
    }
}

// One file time, in seconds since 1970 UTC, and whether the fixed range in ExpectDates lists it.
struct DateCase {
    int64_t mtime;
    bool listed;
};

// Checks times against 1 to 9 April 2007 in whatever local zone the process has at the call, so a
// caller that needs another zone must set it first. The zone label only goes into the failure
// message.
void ExpectDates(const char* what, const std::vector<DateCase>& cases) {
    for (const DateCase& c : cases) {
        Harness h;
        OnlySwitch(h.settings, settings::kFilterDate);
        h.settings.FilterDateMin = {2007, 4, 1};
        h.settings.FilterDateMax = {2007, 4, 9};
        scan::PrepareNamePatterns(h.ctx);
        EXPECT_EQ(scan::MatchesFilter(h.ctx, Entry("f.txt", 0, 0, c.mtime)), c.listed) << what << ": mtime " << c.mtime;
    }
}

// The upper limit is the midnight at which 9 April begins, not the end of that day: 00:00:00 is
// still listed, 08:00 is not. The times are given in UTC, so these expectations hold while the
// local zone is UTC.
TEST(MatchesFilter, DateRangeEdgesAreLocalMidnights) {
    ExpectDates("UTC", {
                           {UtcSeconds(2007, 4, 1, 0, 0, 0), true},
                           {UtcSeconds(2007, 4, 1, 0, 0, 1), true},
                           {UtcSeconds(2007, 3, 31, 23, 59, 59), false},
                           {UtcSeconds(2007, 4, 9, 0, 0, 0), true},
                           {UtcSeconds(2007, 4, 9, 8, 0, 0), false},  // on the last day after midnight
                           {UtcSeconds(2007, 4, 5, 12, 0, 0), true},
                       });
}

// The limits are local dates: two hours east of UTC, the local day starts at 22:00 UTC.
TEST(MatchesFilter, DateRangeFollowsTheLocalTimeZone) {
    // The text is copied before TZ is changed, because setenv may invalidate the pointer that
    // getenv returned.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    // POSIX zone strings count westwards, so "-2" means two hours east of UTC. Without a
    // summer-time part the offset is the same on all the dates tested.
    setenv("TZ", "XYZ-2", 1);
    // Makes the C library take up the new TZ; some conversion functions need not look at the
    // variable again by themselves.
    tzset();
    ExpectDates("UTC+2", {
                             {UtcSeconds(2007, 3, 31, 22, 0, 0), true},     // 2007-04-01 00:00 local
                             {UtcSeconds(2007, 3, 31, 21, 59, 59), false},  // 2007-03-31 23:59:59 local
                             {UtcSeconds(2007, 4, 8, 22, 0, 0), true},      // 2007-04-09 00:00 local
                             {UtcSeconds(2007, 4, 8, 23, 30, 0), false},    // 2007-04-09 01:30 local
                         });
    // The zone belongs to the whole process, so it is put back for later tests. ExpectDates uses
    // EXPECT rather than ASSERT, and a failed case does not keep control from reaching this line.
    setenv("TZ", saved.c_str(), 1);
    tzset();
}

// In each position 0 demands that the bit is clear, 1 that it is set, and 2 accepts either; all
// five must hold. {2, 2, 0, 0, 2} therefore takes a read-only directory but refuses a hidden or a
// system file.
TEST(MatchesFilter, AttributeConditions) {
    using namespace platform;
    struct Case {
        std::array<int16_t, 5> attr;  // archive, read-only, hidden, system, directory
        uint32_t attributes;
        bool listed;
    } cases[] = {
        {{2, 2, 0, 0, 2}, 0, true},
        {{2, 2, 0, 0, 2}, kAttrHidden, false},
        {{2, 2, 0, 0, 2}, kAttrSystem, false},
        {{2, 2, 0, 0, 2}, kAttrDirectory | kAttrReadOnly, true},
        {{2, 2, 2, 2, 0}, kAttrDirectory, false},
        {{2, 2, 2, 2, 1}, 0, false},
        {{2, 2, 2, 2, 1}, kAttrDirectory, true},
        {{2, 1, 2, 2, 2}, kAttrReadOnly, true},
        {{2, 1, 2, 2, 2}, 0, false},
        {{1, 2, 2, 2, 2}, 0, false},  // the archive bit is never set here
        {{0, 2, 2, 2, 2}, 0, true},
        {{2, 2, 2, 2, 2}, kAttrHidden | kAttrSystem | kAttrReadOnly, true},
        {{2, 2, 3, 2, 2}, 0, false},  // a hand-edited digit other than 0, 1, 2 rejects everything
        {{2, 2, 3, 2, 2}, kAttrHidden, false},
    };
    for (const Case& c : cases) {
        Harness h;
        OnlySwitch(h.settings, settings::kFilterAttributes);
        h.settings.Attr = c.attr;
        scan::PrepareNamePatterns(h.ctx);
        EXPECT_EQ(scan::MatchesFilter(h.ctx, Entry("x", c.attributes)), c.listed)
            << "Attr " << c.attr[0] << c.attr[1] << c.attr[2] << c.attr[3] << c.attr[4] << ", bits " << c.attributes;
    }
}

// The first entry passes every active test; each of the others breaks exactly one: the name, the
// size (1000 is below 1024) or the hidden bit. So no single test can be dropped unnoticed. The
// mtime of 0 lies before the 2030 limit and would reject the first entry too if the date test ran.
TEST(MatchesFilter, TestsCombineAndSwitchedOffTestsDoNothing) {
    Harness h;
    h.settings.Filter = {true, true, false, true};
    h.settings.FilterName = "*.log";
    h.settings.FilterSizeMin = true;
    h.settings.FilterSize = 1;
    h.settings.FilterDateMin = {2030, 1, 1};  // date switch off: ignored
    h.settings.Attr = {2, 2, 0, 2, 2};
    scan::PrepareNamePatterns(h.ctx);
    EXPECT_TRUE(scan::MatchesFilter(h.ctx, Entry("a.log", 0, 2048, 0)));
    EXPECT_FALSE(scan::MatchesFilter(h.ctx, Entry("a.txt", 0, 2048, 0)));
    EXPECT_FALSE(scan::MatchesFilter(h.ctx, Entry("a.log", 0, 1000, 0)));
    EXPECT_FALSE(scan::MatchesFilter(h.ctx, Entry(".a.log", platform::kAttrHidden, 2048, 0)));
}

// On a real tree: the filter decides what is listed, never what is walked.
TEST(FilterInWalk, FilteredOutSubdirectoriesAreStillWalked) {
    testsupport::TempTree tree;
    const int64_t t = UtcSeconds(2020, 5, 1, 10, 0);
    tree.File("a.txt", uint64_t{20000}, t);
    tree.File("small.txt", uint64_t{100}, t);
    // The two files in Docs sit on either side of the 10 kB limit, one exactly on it and one a
    // byte short.
    tree.File("Docs/inner.txt", uint64_t{10240}, t);
    tree.File("Docs/tiny.txt", uint64_t{10239}, t);

    struct Case {
        const char* what;
        std::array<bool, 4> filter;
        std::vector<std::string> rootNames;
        std::vector<std::string> docsNames;
    } cases[] = {
        {"*.txt", {true, false, false, false}, {"a.txt", "small.txt"}, {"inner.txt", "tiny.txt"}},
        {"at least 10 kB", {false, true, false, false}, {"a.txt"}, {"inner.txt"}},
    };
    // Name and size limits are the same in both cases and only the switches differ: small.txt,
    // with 100 bytes, is listed while the size test is off. Docs is in neither list of root names,
    // yet its own block must follow the root's.
    for (const Case& c : cases) {
        Harness h;
        h.settings.Path = tree.root();
        h.settings.Filter = c.filter;
        h.settings.FilterName = "*.txt";
        h.settings.FilterSizeMin = true;
        h.settings.FilterSize = 10;
        scan::PrepareNamePatterns(h.ctx);
        scan::WalkDirectory(h.ctx, *h.dispatcher, tree.root(), 100);
        const auto blocks = h.Ops("directory");
        // ASSERT leaves the test here on a wrong count; going on would index blocks past its end.
        ASSERT_EQ(blocks.size(), 2u) << c.what;
        EXPECT_EQ(scantest::Names(*blocks[0]), c.rootNames) << c.what;
        EXPECT_EQ(blocks[1]->path, tree.Path("Docs")) << c.what;
        EXPECT_EQ(scantest::Names(*blocks[1]), c.docsNames) << c.what;
    }
}

}  // namespace
