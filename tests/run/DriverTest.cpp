// The listing driver: the calling order of a run per style, cancel, failures, the list
// sources, and SetPath.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "findimport/FindWindowSource.h"
#include "run/Driver.h"
#include "tests/scan/ScanHarness.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

namespace fs = std::filesystem;
using run::RunOutcome;
using scantest::Call;
using scantest::Harness;
using testsupport::UtcSeconds;
using V = std::vector<std::string>;

// Runs the listing driver against a harness that records each call to the writer, and compares the
// recorded order with the expected one. The fixture tree supplies files and directories;
// cancellation is raised from the progress hook and failures are planted in the writer, so both
// strike at a known point of the run. The find-window tests use a fake source in place of the
// tree, and the last test covers SetPath on bare settings. All entries below the root carry this
// one time, which makes date texts predictable.
const int64_t kTime = UtcSeconds(2019, 12, 31, 23, 59, 0);

class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        // The sizes 1, 2 and 3 make each sum of bytes tell which files were counted.
        tree_.File("one.txt", uint64_t{1}, kTime);
        tree_.File("sub/two.txt", uint64_t{2}, kTime);
        tree_.File("sub/deeper/three.txt", uint64_t{3}, kTime);
        // Creating an entry changes the time of its directory, so the directories get their time
        // only after the files are in place.
        tree_.Touch("sub/deeper", kTime);
        tree_.Touch("sub", kTime);
    }
    testsupport::TempTree tree_;
};

TEST_F(Driver, CallingOrderPerStyle) {
    // The tree has three directories, counting the root, hence three blocks or three directory
    // lines. Tree style prints one call per entry, files and subdirectories alike: three files and
    // two directories make five.
    struct Case {
        int32_t format;
        V ops;
    } cases[] = {
        {settings::kNoSubdirectories, {"begin", "directory", "end"}},
        {settings::kIncludeSubdirectories, {"begin", "directory", "directory", "directory", "end"}},
        {settings::kTreeStyle, {"begin", "header", "file", "file", "file", "file", "file", "end"}},
        {settings::kDirectoryView, {"begin", "dirline", "dirline", "dirline", "end"}},
        {settings::kFullPathList, {"begin", "directory", "directory", "directory", "end"}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.settings.Path = tree_.root();
        h.settings.Format = static_cast<settings::ListingFormat>(c.format);
        h.run.CancelRequested = true;  // left over from an earlier run: reset
        // A stale total: if the run added to it instead of starting from zero, the count could not
        // end below 99.
        h.ctx.totals.TotalFiles = 99;
        const run::RunResult result = run::RunListing(h.ctx, *h.dispatcher);
        EXPECT_EQ(result.outcome, RunOutcome::Completed) << "Format " << c.format;
        EXPECT_EQ(h.OpNames(), c.ops) << "Format " << c.format;
        EXPECT_LT(h.ctx.totals.TotalFiles, 99);
    }
}

TEST_F(Driver, DateFormatIndexChoosesThePatternAndOthersKeepThePreviousOne) {
    // Indexes 0 and 5 have patterns of their own; 9 has none, so the pattern already stored in the
    // run stays in use.
    for (int16_t index : {0, 5, 9}) {
        Harness h;
        h.settings.Path = tree_.root();
        h.settings.Format = settings::kNoSubdirectories;
        h.settings.DateFormat = index;
        h.run.DateFormatString = "yy/mm/dd";  // from the previous run
        ASSERT_EQ(run::RunListing(h.ctx, *h.dispatcher).outcome, RunOutcome::Completed);
        const std::string expected = index == 0 ? "31/12/19 23:59" : index == 5 ? "2019/12/31 23:59" : "19/12/31 23:59";
        // Whichever record comes first will do, because one.txt and sub have the same time.
        const auto block = h.Ops("directory").at(0);
        EXPECT_EQ(block->records.at(0).DateText, expected) << "DateFormat " << index;
    }
}

TEST_F(Driver, DirectoryViewPrintsDownToSubLevelWithWholeSubtreeCounts) {
    Harness h;
    h.settings.Path = tree_.root();
    h.settings.Format = settings::kDirectoryView;
    // Level 1 prints the root and sub but not sub/deeper, whose file must still be counted in the
    // lines above it.
    h.settings.SubLevel = 1;
    ASSERT_EQ(run::RunListing(h.ctx, *h.dispatcher).outcome, RunOutcome::Completed);
    const auto lines = h.Ops("dirline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->dir.Name, tree_.root());
    EXPECT_EQ(lines[0]->dir.SubtreeFiles, 3);
    EXPECT_EQ(lines[1]->dir.Name, "sub");
    EXPECT_EQ(lines[1]->dir.SubtreeFiles, 2);
    // two.txt and three.txt: 2 + 3 bytes, although sub/deeper has no line of its own.
    EXPECT_EQ(lines[1]->dir.SubtreeBytes, 5);
}

TEST_F(Driver, CancelledRunsAbortAndKeepWhatWasPrinted) {
    {  // directory view: only the start directory's line, then AbortDocument
        Harness h;
        h.settings.Path = tree_.root();
        h.settings.Format = settings::kDirectoryView;
        // The hook gets the number of paths shown so far, so the cancel falls at the same point in
        // each run: at the second path, sub has no line yet.
        h.progress.onPath = [&](std::size_t shown) {
            if (shown == 2) h.run.CancelRequested = true;
        };
        EXPECT_EQ(run::RunListing(h.ctx, *h.dispatcher).outcome, RunOutcome::Cancelled);
        EXPECT_EQ(h.OpNames(), (V{"begin", "dirline", "abort"}));
        EXPECT_EQ(h.Ops("dirline")[0]->dir.Name, tree_.root());
    }
    {  // tree style: the records printed so far stay, then AbortDocument
        Harness h;
        h.settings.Path = tree_.root();
        h.settings.Format = settings::kTreeStyle;
        // Fixes the order of the entries, so that one.txt is printed before the run enters sub.
        h.settings.FilesFirst = true;
        h.progress.onPath = [&](std::size_t shown) {
            if (shown == 3) h.run.CancelRequested = true;  // entering sub/deeper
        };
        EXPECT_EQ(run::RunListing(h.ctx, *h.dispatcher).outcome, RunOutcome::Cancelled);
        V names;
        for (const Call* call : h.Ops("file")) names.push_back(call->records[0].Name);
        // "deeper" is listed as an entry of sub before it is entered; the cancel on entering it
        // keeps out three.txt.
        EXPECT_EQ(names, (V{"one.txt", "sub", "two.txt", "deeper"}));
        EXPECT_EQ(h.calls.back().op, "abort");
    }
}

TEST_F(Driver, AFailedOutputEndsTheRunAsFailed) {
    Harness h;
    h.settings.Path = tree_.root();
    // The writer has failed before the run starts. The driver still calls begin, sees the failure
    // and goes straight to the abort without printing a directory.
    h.writer->Fail("cannot write /full/disk: No space left on device");
    const run::RunResult result = run::RunListing(h.ctx, *h.dispatcher);
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    ASSERT_FALSE(result.status.ok());
    // The writer's message arrives unchanged, so the caller can show it as it is.
    EXPECT_EQ(result.status.error().message, "cannot write /full/disk: No space left on device");
    EXPECT_EQ(h.OpNames(), (V{"begin", "abort"}));
}

// The writer's Stop ends the run at once, in every style: the operation that failed is the
// last one before AbortDocument.
TEST_F(Driver, TheOperationThatFailsIsTheLastBeforeTheAbort) {
    struct Case {
        int32_t format;
        // Counted from 1 with begin as the first call: in tree style, 4 is the second file, after
        // begin, header and the first file.
        std::size_t failAt;
        V ops;
    } cases[] = {
        {settings::kIncludeSubdirectories, 3, {"begin", "directory", "directory", "abort"}},
        {settings::kTreeStyle, 4, {"begin", "header", "file", "file", "abort"}},
        {settings::kTreeStyle, 2, {"begin", "header", "abort"}},
        {settings::kDirectoryView, 2, {"begin", "dirline", "abort"}},
        {settings::kFullPathList, 2, {"begin", "directory", "abort"}},
        {settings::kNoSubdirectories, 3, {"begin", "directory", "end"}},  // fails at its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Format " + std::to_string(c.format) + ", failing at call " + std::to_string(c.failAt));
        Harness h;
        h.settings.Path = tree_.root();
        h.settings.Format = static_cast<settings::ListingFormat>(c.format);
        h.writer->failAtCall = c.failAt;
        const run::RunResult result = run::RunListing(h.ctx, *h.dispatcher);
        EXPECT_EQ(result.outcome, RunOutcome::Failed);
        ASSERT_FALSE(result.status.ok());
        EXPECT_EQ(result.status.error().message, "failed at call " + std::to_string(c.failAt));
        // When end itself fails, no abort follows: the document has been ended already, and only
        // the outcome tells of the failure.
        EXPECT_EQ(h.OpNames(), c.ops);
    }
}

TEST_F(Driver, AnUnreadableStartDirectoryGivesAnEmptyDocument) {
    Harness h;
    // A start directory that does not exist is no error for the driver: the document is begun and
    // ended with nothing between.
    h.settings.Path = tree_.Path("gone");
    EXPECT_EQ(run::RunListing(h.ctx, *h.dispatcher).outcome, RunOutcome::Completed);
    EXPECT_EQ(h.OpNames(), (V{"begin", "end"}));
}

TEST(DriverFindWindow, NoWindowShowsMessage138AndCancels) {
    Harness h;
    h.settings.Format = settings::kFindWindowList;
    std::vector<std::string> shown;
    // Collects the messages in place of a dialog, so the test can check that exactly one is shown.
    h.ctx.showMessage = [&](std::string_view text) { shown.emplace_back(text); };
    EXPECT_EQ(run::RunListing(h.ctx, *h.dispatcher).outcome, RunOutcome::Cancelled);
    EXPECT_EQ(shown, (V{"No Find window is open."}));
    EXPECT_EQ(h.OpNames(), (V{"begin", "abort"}));
    // The run sets the flag itself here, and it stays set afterwards for the caller to see; the
    // next run clears it at its start.
    EXPECT_TRUE(h.run.CancelRequested);
}

// Each cell's text spells out its handle, row and column, so a wrong window, row or column shows
// up in the compared text.
class FakeFindWindows final : public findimport::FindWindowSource {
public:
    std::vector<findimport::FindWindow> ListWindows() override { return windows; }
    // Different row counts tell the two windows apart by the length of the list as well.
    int32_t RowCount(int64_t handle) override { return handle == 7 ? 2 : 1; }
    std::string ReadCell(int64_t handle, int32_t row, int32_t column) override {
        return std::to_string(handle) + ":" + std::to_string(row) + ":" + std::to_string(column);
    }
    std::vector<findimport::FindWindow> windows;
};

TEST(DriverFindWindow, ReadsTheChosenWindowsColumns) {
    FakeFindWindows source;
    source.windows = {{"Search: *.txt", 5}, {"Search: *.doc", 7}};
    struct Case {
        bool withChooser;
        // An index into the list of windows; no value means the user closed the chooser without
        // picking one, which cancels the run.
        std::optional<std::size_t> choice;
        RunOutcome outcome;
        std::string title;
        std::size_t rows;
    } cases[] = {
        {true, 1, RunOutcome::Completed, "Search: *.doc", 2},
        {true, std::nullopt, RunOutcome::Cancelled, "", 0},
        {false, std::nullopt, RunOutcome::Completed, "Search: *.txt", 1},  // unattended: the first
    };
    for (const Case& c : cases) {
        Harness h;
        h.settings.Format = settings::kFindWindowList;
        h.ctx.findWindows = &source;
        // Without the hook nobody can be asked, and the driver takes the first window; this
        // differs from a chooser that returns nothing.
        if (c.withChooser)
            h.ctx.chooseFindWindow = [&](const std::vector<findimport::FindWindow>&) { return c.choice; };
        EXPECT_EQ(run::RunListing(h.ctx, *h.dispatcher).outcome, c.outcome);
        EXPECT_EQ(h.ctx.FindTitle, c.title);  // kept for the next find list
        const auto printed = h.Ops("findlist");
        if (c.outcome == RunOutcome::Cancelled) {
            EXPECT_TRUE(printed.empty());
            // A cancelled run printed no list, so there are no rows to look at below.
            continue;
        }
        ASSERT_EQ(printed.size(), 1u);
        ASSERT_EQ(printed[0]->rows.size(), c.rows);
        // The last row shows that reading goes up to the row count: for handle 7 with two rows it
        // is row 1, so Name must be "7:1:0".
        const auto& row = printed[0]->rows.back();
        const std::string prefix =
            std::to_string(c.title == "Search: *.doc" ? 7 : 5) + ":" + std::to_string(c.rows - 1);
        EXPECT_EQ(row.Name, prefix + ":0");
        EXPECT_EQ(row.Folder, prefix + ":1");
        EXPECT_EQ(row.SizeText, prefix + ":2");
        EXPECT_EQ(row.DateText, prefix + ":4");  // column 3 is skipped
    }
}

TEST(SetPath, NormalisesOrRefuses) {
    testsupport::TempTree tree;
    tree.File("Data/File.txt", uint64_t{1}, kTime);
    settings::Settings settings;
    settings.Format = settings::kListFile;
    // The ".." is resolved and the trailing slash dropped, so the stored path has one plain form.
    ASSERT_TRUE(run::SetPath(settings, tree.Path("Data/../Data/")));
    EXPECT_EQ(settings.Path, tree.Path("Data"));
    // A list-file format does not fit a path chosen directly, so SetPath replaces it; the tree
    // style further down is kept.
    EXPECT_EQ(settings.Format, settings::kNoSubdirectories);

    settings.Format = settings::kTreeStyle;
    ASSERT_TRUE(run::SetPath(settings, tree.Path("data/file.txt")));  // another case; a file is fine
    // The stored path takes the spelling found on disk, not the one passed in.
    EXPECT_EQ(settings.Path, tree.Path("Data/File.txt"));
    EXPECT_EQ(settings.Format, settings::kTreeStyle);

    EXPECT_FALSE(run::SetPath(settings, tree.Path("Missing")));
    // A refused path leaves the previous one in place, so the settings still name something that
    // exists.
    EXPECT_EQ(settings.Path, tree.Path("Data/File.txt"));
}

}  // namespace
