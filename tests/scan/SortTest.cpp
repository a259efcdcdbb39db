// The sort order: keys, both directions, groups, stability, locale collation.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/Attributes.h"
#include "platform/Directory.h"
#include "platform/Locale.h"
#include "scan/Filter.h"
#include "scan/Sort.h"
#include "scan/Walker.h"
#include "tests/scan/ScanHarness.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using platform::DirEntry;
using scantest::Harness;
using testsupport::UtcSeconds;

// The defaults make a plain file of size zero, so a case names only the parts its key depends on.
DirEntry Entry(std::string name, uint32_t attributes = 0, uint64_t size = 0) {
    DirEntry entry;
    entry.name = std::move(name);
    entry.attributes = attributes;
    entry.size = size;
    return entry;
}

TEST(SortKeyOf, EveryKey) {
    // The 59 seconds are there to be ignored: the key for OrderBy 4 ends at the minute,
    // "200704090805".
    const platform::LocalDateTime when{2007, 4, 9, 8, 5, 59};
    struct Case {
        int16_t orderBy;
        int32_t format;
        bool filesFirst;
        DirEntry entry;
        // A key is a group letter, then the sort field, then the name. The letter "a" sorts before
        // "b", which puts directories first unless tree style asks for files first. A size takes
        // 15 digits: 900 is padded with zeros, and 1234567890123456789 keeps only its last 15
        // digits. An extension takes five characters, not bytes, padded with spaces; README has
        // none, so the start of its name stands in. An OrderBy outside 1 to 5, as in the last two
        // cases, gives an empty key.
        std::string key;
    } cases[] = {
        {1, 1, true, Entry("ReadMe.TXT"), "breadme.txt"},
        {1, 1, true, Entry("Sub", platform::kAttrDirectory), "asub"},
        {1, 2, true, Entry("Sub", platform::kAttrDirectory), "bsub"},  // tree style, files first
        {1, 2, true, Entry("f.c"), "af.c"},
        {1, 2, false, Entry("f.c"), "bf.c"},
        {1, 0, true, Entry("f.c"), "bf.c"},  // FilesFirst only counts in tree style
        {2, 1, true, Entry("Long Name.text"), "blong name.text"},
        {3, 1, true, Entry("a.bin", 0, 900), "b000000000000900a.bin"},
        {3, 1, true, Entry("a.bin", 0, 1024), "b000000000001024a.bin"},
        {3, 1, true, Entry("big", 0, uint64_t{1234567890123456789}), "b567890123456789big"},
        {4, 1, true, Entry("x.txt"), "b200704090805x.txt"},
        {5, 1, true, Entry("report.doc"), "bdoc  .report.doc"},
        {5, 1, true, Entry("README"), "bREADM.README"},
        {5, 1, true, Entry("a.longext"), "blonge.a.longext"},
        {5, 1, true, Entry("x.\xC3\xA9t\xC3\xA9\xC3\xA9\xC3\xA9"),
         "b\xC3\xA9t\xC3\xA9\xC3\xA9\xC3\xA9.x.\xC3\xA9t\xC3\xA9\xC3\xA9\xC3\xA9"},
        {0, 1, true, Entry("a"), ""},
        {6, 1, true, Entry("a"), ""},
    };
    // Settings are built anew for each case, so nothing set for one case reaches the next.
    for (const Case& c : cases) {
        settings::Settings settings;
        settings.OrderBy = c.orderBy;
        settings.Format = static_cast<settings::ListingFormat>(c.format);
        settings.FilesFirst = c.filesFirst;
        EXPECT_EQ(scan::SortKeyOf(settings, c.entry, when), c.key)
            << "OrderBy " << c.orderBy << ", Format " << c.format << ", " << c.entry.name;
    }
}

// The exchange sort the listing order is defined by; the real sort must give its order.
std::vector<int32_t> ExchangeSort(const std::vector<std::string>& keys, bool ascending) {
    // The sort moves indexes into keys and leaves the keys where they are, which is the form
    // SortEntries gives its result in.
    std::vector<int32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // The last i that still has a neighbour at i + 1. With no key or one key it is negative, so
    // the single pass compares nothing and the loop ends.
    int bound = static_cast<int>(keys.size()) - 2;
    int b = 0;
    do {
        // Each pass stops where the previous one made its last swap, because everything beyond
        // that point is already in its final place.
        b = bound;
        int lastSwap = 0;
        for (int i = 0; i <= b; ++i) {
            const std::string& x = keys[static_cast<std::size_t>(order[i])];
            const std::string& y = keys[static_cast<std::size_t>(order[i + 1])];
            // The comparison is strict both ways, so equal keys are never exchanged and Z-A is not
            // simply A-Z reversed. For the keys b, a, b the order is 1, 0, 2 ascending and 0, 2, 1
            // descending; a reversal would give 2, 0, 1.
            if (ascending ? x > y : x < y) {
                std::swap(order[i], order[i + 1]);
                lastSwap = i;
            }
        }
        bound = lastSwap;
    } while (b > 0);
    return order;
}

TEST(SortEntries, GivesTheExchangeSortOrderWithManyEqualKeys) {
    // The fixed seed gives the same keys on every run, so the round number in a failure message is
    // enough to find the case again.
    std::mt19937 random(20070409);
    for (int round = 0; round < 200; ++round) {
        // From 2 to 61 keys, drawn below from only four letters: with five keys or more at least
        // two must be equal.
        const std::size_t n = 2 + random() % 60;
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < n; ++i) keys.push_back(std::string(1, static_cast<char>('a' + random() % 4)));
        for (bool ascending : {true, false}) {
            // Each direction starts again from the identity order; starting from the A-Z result
            // would change which equal key counts as the earlier one.
            std::vector<int32_t> order(n);
            std::iota(order.begin(), order.end(), 0);
            scan::SortEntries(keys, order, ascending);
            ASSERT_EQ(order, ExchangeSort(keys, ascending)) << "round " << round << (ascending ? " A-Z" : " Z-A");
        }
    }
}

TEST(SortEntries, ComparesRecordsWithoutRegardToCase) {
    std::vector<listing::FileRecord> records(3);
    records[0].SortKey = "bZebra";
    records[1].SortKey = "bapple";
    records[2].SortKey = "BAPPLE";  // equal to the one before: keeps its place after it
    std::vector<int32_t> order{0, 1, 2};
    scan::SortEntries(std::span<const listing::FileRecord>(records), order, true);
    // By bytes the result would be 2, 0, 1, since capitals come before small letters.
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 0}));
    order = {0, 1, 2};
    scan::SortEntries(std::span<const listing::FileRecord>(records), order, false);
    // The tie keeps 1 before 2 in this direction too; reversing the A-Z result would give 0, 2, 1.
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2}));
}

TEST(SortNames, BothDirectionsWithoutRegardToCase) {
    // No two names are equal when case is ignored, so the second call may start from the result of
    // the first. Byte order would put A2 and B before a.
    std::vector<std::string> names{"B", "a", "c", "A2"};
    scan::SortNames(names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "A2", "B", "c"}));
    scan::SortNames(names, false);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "B", "A2", "a"}));
}

// In a real locale the comparison is the locale's collation, not the byte order.
TEST(SortNames, UsesTheLocaleCollation) {
    // A null locale only asks for the current one. The answer is copied because a later setlocale
    // call may overwrite the string it points to.
    const std::string saved = std::setlocale(LC_COLLATE, nullptr);
    // A failed setlocale leaves the locale as it was, so there is nothing to restore before
    // skipping.
    if (!std::setlocale(LC_COLLATE, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    std::vector<std::string> names{"zebra", "\xC3\x84pfel", "apfel", "Birne"};  // Äpfel
    scan::SortNames(names, true);
    // The locale belongs to the whole process; left in place, it would change the collation for
    // later tests.
    std::setlocale(LC_COLLATE, saved.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"apfel", "\xC3\x84pfel", "Birne", "zebra"}));
}

// The fast path of the collation keys (byte order, plain ASCII) gives the bytes of the
// general one, for keys of every kind, in the C locale and in a collating one.
TEST(SortCollationKeyInto, GivesTheKeyOfTheGeneralPath) {
    // Besides ordinary sort keys there are an empty one, bytes that are not valid UTF-8, and 0x7F,
    // the last ASCII code. The literal with \xFF\xFE is split in two because "bad" consists of hex
    // digits and would be read as part of the escape.
    const char* const keys[] = {"breadme.txt",
                                "aDocs",
                                "b000000000001024Report.PDF",
                                "b202103040506a b",
                                "btxt  .Notes.TXT",
                                "b\xC3\x84pfel",
                                "b\xFF\xFE"
                                "bad",
                                "a",
                                "",
                                "bA\x7F~"};
    const std::string saved = std::setlocale(LC_COLLATE, nullptr);
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
        // A locale that is not installed is passed over, and the other one is still compared.
        if (!std::setlocale(LC_COLLATE, locale)) continue;
        for (const char* key : keys) {
            for (bool folded : {true, false}) {
                const std::string general = folded ? platform::CollationKey(key) : scan::SortCollationKey(key);
                // The old content shows that the call replaces its output string instead of
                // appending to it, even for the empty key.
                std::string fast = "left over from the last entry";
                // The byte order question is asked here, after setlocale, because its answer
                // depends on the locale in force.
                scan::SortCollationKeyInto(key, folded, platform::CollationIsByteOrder(), fast);
                EXPECT_EQ(fast, general) << locale << " " << key << (folded ? " folded" : "");
            }
        }
    }
    std::setlocale(LC_COLLATE, saved.c_str());
}

// Sorting a real directory: one listing per key and direction.
class SortedListing : public ::testing::Test {
protected:
    void SetUp() override {
        const int64_t base = UtcSeconds(2010, 6, 1, 12, 0, 0);
        // Shares its size with c.doc, so sorting by size has to fall back on the name for these
        // two.
        tree_.File("b.txt", uint64_t{1024}, base + 120);
        tree_.File("a.txt", uint64_t{900}, base + 60 + 50);  // same minute as c.doc, later second
        tree_.File("c.doc", uint64_t{1024}, base + 60 + 5);
        tree_.File("README", uint64_t{5}, base);
        tree_.Dir("Zdir", base);
        // The latest time of all, yet by date it still comes before every file: the group letter
        // outranks the date.
        tree_.Dir("adir", base + 300);
    }

    std::vector<std::string> List(int16_t orderBy, bool ascending, int32_t format = 0, bool filesFirst = false) {
        Harness h;
        h.settings.Path = tree_.root();
        h.settings.Format = static_cast<settings::ListingFormat>(format);
        h.settings.OrderBy = orderBy;
        h.settings.OrderAZ = ascending;
        h.settings.FilesFirst = filesFirst;
        h.settings.SubLevel = 1;
        if (format == settings::kTreeStyle) h.settings.SubLevel = 1;
        scan::PrepareNamePatterns(h.ctx);
        scan::WalkDirectory(h.ctx, *h.dispatcher, tree_.root(), 100);
        std::vector<std::string> names;
        // The block styles hand over a directory's records in one "directory" call, so the root's
        // call is the whole answer. Tree style sends one "file" call per entry, and those names
        // are collected in the order they arrive.
        for (const auto& call : h.calls) {
            if (call.op == "directory" && call.path == tree_.root()) return scantest::Names(call);
            if (call.op == "file") names.push_back(call.records[0].Name);
        }
        return names;
    }

    testsupport::TempTree tree_;
};

TEST_F(SortedListing, ByEveryKeyInBothDirections) {
    using V = std::vector<std::string>;
    EXPECT_EQ(List(1, true), (V{"adir", "Zdir", "a.txt", "b.txt", "c.doc", "README"}));
    EXPECT_EQ(List(1, false), (V{"README", "c.doc", "b.txt", "a.txt", "Zdir", "adir"}));
    EXPECT_EQ(List(2, true), (V{"adir", "Zdir", "a.txt", "b.txt", "c.doc", "README"}));
    // 5 < 900 < 1024 (b.txt before c.doc by name); directories (size 0) first by name.
    EXPECT_EQ(List(3, true), (V{"adir", "Zdir", "README", "a.txt", "b.txt", "c.doc"}));
    // No two entries here have equal keys, so Z-A is the exact reverse, with the directories at
    // the end because the group letter is reversed too.
    EXPECT_EQ(List(3, false), (V{"c.doc", "b.txt", "a.txt", "README", "Zdir", "adir"}));
    // a.txt and c.doc share their minute: by name, whatever the seconds.
    EXPECT_EQ(List(4, true), (V{"Zdir", "adir", "README", "a.txt", "c.doc", "b.txt"}));
    // Extensions: "doc  ", "READM", "txt  ".
    EXPECT_EQ(List(5, true), (V{"adir", "Zdir", "c.doc", "README", "a.txt", "b.txt"}));
    EXPECT_EQ(List(5, false), (V{"b.txt", "a.txt", "README", "c.doc", "Zdir", "adir"}));
}

TEST_F(SortedListing, TreeStyleWithFilesFirst) {
    using V = std::vector<std::string>;
    // Files now carry the letter "a" and directories "b"; within each group the names still run in
    // order.
    EXPECT_EQ(List(1, true, settings::kTreeStyle, true), (V{"a.txt", "b.txt", "c.doc", "README", "adir", "Zdir"}));
    EXPECT_EQ(List(1, true, settings::kTreeStyle, false), (V{"adir", "Zdir", "a.txt", "b.txt", "c.doc", "README"}));
    // Z-A applies to the whole key: the group listed first becomes the last.
    EXPECT_EQ(List(1, false, settings::kTreeStyle, true), (V{"Zdir", "adir", "README", "c.doc", "b.txt", "a.txt"}));
    // FilesFirst has no effect in the other styles.
    EXPECT_EQ(List(1, true, settings::kIncludeSubdirectories, true)[0], "adir");
}

// Entries with equal keys keep the order in which the file system delivers them, in both
// directions; OrderBy 0 keeps that order for every entry.
TEST(SortStability, EqualKeysKeepTheEnumerationOrder) {
    testsupport::TempTree tree;
    const int64_t t = UtcSeconds(2015, 1, 1);
    // Four spellings of readme and two of sub1 tie once case is ignored, while x and Y stand
    // alone. This needs a file system that keeps such names apart.
    for (const char* name : {"readme", "README", "ReadMe", "rEADME", "x", "Y", "sub1", "SUB1"}) {
        tree.File(name, uint64_t{1}, t);
    }
    // The delivery order depends on the file system, so it is read from the directory instead of
    // being written down here.
    std::vector<std::string> enumerated;
    {
        auto reader = platform::DirectoryReader::Open(tree.root());
        ASSERT_TRUE(reader.ok());
        platform::DirEntry entry;
        while (reader->Next(entry)) enumerated.push_back(entry.name);
    }
    // A smaller result means delivered earlier; a name that was not delivered gives the size of
    // the list.
    auto positionOf = [&](const std::string& name) {
        return std::find(enumerated.begin(), enumerated.end(), name) - enumerated.begin();
    };
    auto listing = [&](int16_t orderBy, bool ascending) {
        Harness h;
        h.settings.Path = tree.root();
        h.settings.Format = settings::kNoSubdirectories;
        h.settings.OrderBy = orderBy;
        h.settings.OrderAZ = ascending;
        scan::PrepareNamePatterns(h.ctx);
        scan::WalkDirectory(h.ctx, *h.dispatcher, tree.root(), 100);
        return scantest::Names(*h.Ops("directory").at(0));
    };
    // OrderBy 0 gives every entry the same empty key, so a stable sort has nothing to move in
    // either direction.
    EXPECT_EQ(listing(0, true), enumerated);
    EXPECT_EQ(listing(0, false), enumerated);
    for (bool ascending : {true, false}) {
        const auto names = listing(1, ascending);
        ASSERT_EQ(names.size(), enumerated.size());
        // The four spellings of readme are one key: they stay in enumeration order.
        std::vector<std::string> readmes;
        for (const auto& n : names)
            if (platform::ToLower(n) == "readme") readmes.push_back(n);
        // Checking each neighbouring pair is enough to prove the whole group is in enumeration
        // order.
        for (std::size_t i = 1; i < readmes.size(); ++i) {
            EXPECT_LT(positionOf(readmes[i - 1]), positionOf(readmes[i])) << (ascending ? "A-Z" : "Z-A");
        }
        // And the groups of equal keys are in key order.
        EXPECT_EQ(platform::ToLower(names.front()), ascending ? "readme" : "y");
    }
}

}  // namespace
