// The shares of a run's progress: a split adds up exactly to the share above it, and the
// bar shows whole percents that reach 100 only with the whole run.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>

#include "listing/Progress.h"

using namespace kartolin;
using listing::kWholeRun;
using listing::Share;

namespace {

// Checks the whole-number arithmetic behind the progress bar. SplitShare gives what each part gets
// and OwnShare what stays with the directory, and together they must equal the share above, so
// that rounding loses nothing on the way down. A share of 7 over 3 parts gives 2 each and leaves
// 1; 2 over 5 gives nothing to the parts and leaves 2.
TEST(ProgressShare, ASplitAddsUpExactlyToTheShareAbove) {
    struct Case {
        Share share;
        std::size_t parts;
    } cases[] = {{kWholeRun, 0},       {kWholeRun, 1}, {kWholeRun, 3}, {kWholeRun, 7}, {kWholeRun, 40},
                 {kWholeRun / 40, 50}, {7, 3},         {2, 5},         {0, 4},         {kWholeRun / 3, 1'000'003}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.share << " over " << c.parts);
        const Share child = listing::SplitShare(c.share, c.parts);
        const Share own = listing::OwnShare(c.share, c.parts);
        EXPECT_EQ(child * c.parts + own, c.share);
        if (c.parts == 0) {
            EXPECT_EQ(own, c.share) << "a leaf keeps its whole share";
        } else {
            EXPECT_LT(own, c.parts) << "the directory keeps only what the division leaves";
        }
    }
}

TEST(ProgressShare, PercentRoundsDownAndAddingStopsAtTheWhole) {
    EXPECT_EQ(listing::Percent(0), 0);
    // One unit below a hundredth still shows 0, so the percentage is cut off and not rounded to
    // the nearest.
    EXPECT_EQ(listing::Percent(kWholeRun / 100 - 1), 0);
    EXPECT_EQ(listing::Percent(kWholeRun / 100), 1);
    EXPECT_EQ(listing::Percent(kWholeRun / 2), 50);
    EXPECT_EQ(listing::Percent(kWholeRun - 1), 99) << "100 only when the whole run is done";
    EXPECT_EQ(listing::Percent(kWholeRun), 100);
    EXPECT_EQ(listing::Percent(std::numeric_limits<Share>::max()), 100);

    EXPECT_EQ(listing::AddShare(kWholeRun - 5, 3), kWholeRun - 2);
    EXPECT_EQ(listing::AddShare(kWholeRun - 5, 9), kWholeRun);
    EXPECT_EQ(listing::AddShare(kWholeRun, 1), kWholeRun);
    // The plain sum does not fit in a Share, so the limit has to hold without relying on that sum.
    EXPECT_EQ(listing::AddShare(kWholeRun - 1, std::numeric_limits<Share>::max()), kWholeRun) << "no wrap-around";
}

}  // namespace
