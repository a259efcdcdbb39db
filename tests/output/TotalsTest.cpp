// The grand totals and the free-space sentence.
#include <gtest/gtest.h>

#include <string>

#include "output/Totals.h"
#include "tests/output/OutputFixture.h"

using namespace kartolin;

namespace {

using outputtest::Fixture;

TEST(TotalsLine, SingularAndPlural) {
    struct Case {
        int64_t files, dirs, bytes;
        const char* expected;
    };
    // Byte units are two characters wide ("b" and a blank).
    const Case cases[] = {
        {1, 1, 100, "1 file in 1 directory, 100 b "},
        {0, 1, 0, "0 files in 1 directory, 0 b "},
        {2, 0, 9999, "2 files in 0 directories, 9,999 b "},
        {12345, 17, 10485760, "12345 files in 17 directories, 10 Mb"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.ctx.totals = {c.files, c.dirs, c.bytes};
        EXPECT_EQ(output::TotalsLine(f.ctx), c.expected);
    }
}

TEST(FreeSpaceText, SizesAbove4GiBAndAFailedQuery) {
    Fixture f;
    // 6 GiB free (its low 32 bits have the top bit set), 8 GiB in all.
    EXPECT_EQ(output::FreeSpaceText(f.ctx, platform::DiskSpace{0x180000000ull, 0x200000000ull}),
              "6,144 Mb free of 8,192 Mb.");
    EXPECT_EQ(output::FreeSpaceText(f.ctx, std::nullopt), "");
}

TEST(FreeSpaceLine, RealDirectoryAndMissingPath) {
    Fixture f;
    testsupport::TempTree tree;
    const std::string line = output::FreeSpaceLine(f.ctx, tree.root());
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.find(" free of "), std::string::npos) << line;
    EXPECT_EQ(line.back(), '.') << line;
    EXPECT_EQ(output::FreeSpaceLine(f.ctx, tree.root() + "/missing/deeper"), "");
}

}  // namespace
