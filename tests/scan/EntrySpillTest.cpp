// The runs of a huge directory merged back: the stable sort of the whole, in both
// directions, with runs of every size and lines longer than a read of the scratch file.
#include <gtest/gtest.h>

#include "tests/scan/SpillCases.h"

using namespace spilltest;

TEST(EntrySpill, MergedRunsAreTheStableSortOfTheWhole) {
    // Lines longer than a cursor's read, too, so that a line straddles the reads.
    for (const std::size_t lineBytes : {std::size_t{10}, std::size_t{40000}}) {
        const std::vector<Entry> entries = Entries(lineBytes > 1000 ? 60 : 500, lineBytes);
        for (const bool ascending : {true, false}) {
            for (const std::size_t runSize : {std::size_t{1}, std::size_t{7}, std::size_t{13}, entries.size()}) {
                EXPECT_EQ(ExpectMergedIsWholeSort(entries, runSize, ascending), 0u)
                    << "runs held in memory: the scratch file could not be made or written";
            }
        }
    }
}
