// A spill without its scratch file: the runs stay in memory when there is no temporary
// directory, and those after the file can no longer grow (a full disk) too; nothing is lost.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/scan/SpillCases.h"

using namespace spilltest;

namespace {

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

TEST(EntrySpill, WithoutATemporaryDirectoryTheRunsStayInMemory) {
    const ScopedTmpdir tmpdir("/nonexistent/kartolin-test");
    const std::vector<Entry> entries = Entries(300, 10);
    EXPECT_EQ(ExpectMergedIsWholeSort(entries, 16, true), 19u);  // every run
    EXPECT_EQ(ExpectMergedIsWholeSort(entries, 16, false), 19u);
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
    const std::size_t inMemory = ExpectMergedIsWholeSort(entries, 20, true);
    EXPECT_GT(inMemory, 0u);
    EXPECT_LT(inMemory, 20u);  // the first runs went to the file
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
}
