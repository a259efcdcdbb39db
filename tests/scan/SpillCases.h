// Spilled runs for the tests: entries whose keys tie often, spilled in sorted runs of a
// given size and compared, merged, with the stable sort of them all.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "scan/EntrySpill.h"

namespace spilltest {

using kartolin::scan::EntrySpill;

struct Entry {
    std::string key;
    bool walkable;
    std::string line;
};

// Entries whose keys tie often (so that stability shows) and whose lines are unique.
inline std::vector<Entry> Entries(std::size_t count, std::size_t lineBytes) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t k = (i * 7) % 13;
        std::string key = k == 0 ? "" : "key" + std::to_string(k);
        std::string line = "entry " + std::to_string(i) + std::string(lineBytes, 'x') + "\r\n";
        entries.push_back({std::move(key), i % 5 == 0, std::move(line)});
    }
    return entries;
}

inline void StableSort(std::vector<Entry>& entries, bool ascending) {
    std::stable_sort(entries.begin(), entries.end(),
                     [ascending](const Entry& a, const Entry& b) { return ascending ? a.key < b.key : b.key < a.key; });
}

// Spills `entries` in runs of `runSize` (each sorted on its own), merges, and compares.
// Returns the number of runs held in memory.
inline std::size_t ExpectMergedIsWholeSort(const std::vector<Entry>& entries, std::size_t runSize, bool ascending) {
    EntrySpill spill(ascending);
    for (std::size_t start = 0; start < entries.size(); start += runSize) {
        std::vector<Entry> run(
            entries.begin() + static_cast<std::ptrdiff_t>(start),
            entries.begin() + static_cast<std::ptrdiff_t>(std::min(entries.size(), start + runSize)));
        StableSort(run, ascending);
        for (const Entry& entry : run) spill.Add(entry.key, entry.walkable, entry.line);
        spill.EndRun();
    }
    std::vector<Entry> expected = entries;
    StableSort(expected, ascending);

    EntrySpill::Merge merge(spill);
    EntrySpill::Line line;
    std::size_t i = 0;
    while (merge.Next(line)) {
        if (i >= expected.size()) {
            ADD_FAILURE() << "more lines than entries";
            break;
        }
        EXPECT_EQ(line.text, expected[i].line) << "line " << i << ", runs of " << runSize;
        EXPECT_EQ(line.key, expected[i].key);
        EXPECT_EQ(line.walkable, expected[i].walkable);
        ++i;
    }
    EXPECT_FALSE(merge.error().has_value());
    EXPECT_EQ(i, expected.size()) << "runs of " << runSize;
    return spill.runsInMemory();
}

}  // namespace spilltest
