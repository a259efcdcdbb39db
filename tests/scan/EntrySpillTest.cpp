// The runs of a huge directory merged back: the stable sort of the whole, in both
// directions, whether the runs lie in the scratch file, in memory (no temporary directory)
// or partly in both (the scratch file cannot grow).
#include "scan/EntrySpill.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

using kartolin::scan::EntrySpill;

namespace {

struct Entry {
    std::string key;
    bool walkable;
    std::string line;
};

// Entries whose keys tie often (so that stability shows) and whose lines are unique.
std::vector<Entry> Entries(std::size_t count, std::size_t lineBytes) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t k = (i * 7) % 13;
        std::string key = k == 0 ? "" : "key" + std::to_string(k);
        std::string line = "entry " + std::to_string(i) + std::string(lineBytes, 'x') + "\r\n";
        entries.push_back({std::move(key), i % 5 == 0, std::move(line)});
    }
    return entries;
}

void StableSort(std::vector<Entry>& entries, bool ascending) {
    std::stable_sort(entries.begin(), entries.end(),
                     [ascending](const Entry& a, const Entry& b) { return ascending ? a.key < b.key : b.key < a.key; });
}

// Spills `entries` in runs of `runSize` (each sorted on its own), merges, and compares.
void ExpectMergedIsWholeSort(const std::vector<Entry>& entries, std::size_t runSize, bool ascending) {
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
        ASSERT_LT(i, expected.size());
        EXPECT_EQ(line.text, expected[i].line) << "line " << i << ", runs of " << runSize;
        EXPECT_EQ(line.key, expected[i].key);
        EXPECT_EQ(line.walkable, expected[i].walkable);
        ++i;
    }
    EXPECT_FALSE(merge.error().has_value());
    EXPECT_EQ(i, expected.size()) << "runs of " << runSize;
}

class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const char* value) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        setenv("TMPDIR", value, 1);
    }
    ~ScopedTmpdir() {
        if (old_) {
            setenv("TMPDIR", old_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

private:
    std::optional<std::string> old_;
};

}  // namespace

TEST(EntrySpill, MergedRunsAreTheStableSortOfTheWhole) {
    // Lines longer than a cursor's read, too, so that a line straddles the reads.
    for (const std::size_t lineBytes : {std::size_t{10}, std::size_t{40000}}) {
        const std::vector<Entry> entries = Entries(lineBytes > 1000 ? 60 : 500, lineBytes);
        for (const bool ascending : {true, false}) {
            for (const std::size_t runSize : {std::size_t{1}, std::size_t{7}, std::size_t{13}, entries.size()}) {
                ExpectMergedIsWholeSort(entries, runSize, ascending);
            }
        }
    }
}

TEST(EntrySpill, WithoutATemporaryDirectoryTheRunsStayInMemory) {
    const ScopedTmpdir tmpdir("/nonexistent/kartolin-test");
    const std::vector<Entry> entries = Entries(300, 10);
    ExpectMergedIsWholeSort(entries, 16, true);
    ExpectMergedIsWholeSort(entries, 16, false);
}

TEST(EntrySpill, AScratchFileThatCannotGrowLosesNothing) {
    // The file may hold 64 KiB: the runs after that stay in memory.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<Entry> entries = Entries(400, 1000);  // about 400 KB in runs of 20 KB
    ExpectMergedIsWholeSort(entries, 20, true);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
}
