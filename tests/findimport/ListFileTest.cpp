// Style 6: a list file with one path a line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "findimport/ListFile.h"
#include "run/Driver.h"
#include "tests/scan/ScanHarness.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using run::RunOutcome;
using scantest::Harness;
using testsupport::UtcSeconds;
using V = std::vector<std::string>;

// List files are written to a temporary tree and read through run::RunListing, or by
// findimport::ListFromFile directly, with the harness recording the calls that reach the
// dispatcher. A good list arrives as one findlist call holding all its rows between begin and end,
// while a list that cannot be read ends in abort. Cancelling is a third case: it succeeds but
// sends nothing.
const int64_t kTime = UtcSeconds(2008, 2, 29, 13, 45, 30);

TEST(ListFile, RowsForUsablePathsInFileOrder) {
    testsupport::TempTree tree;
    tree.File("docs/Report.TXT", uint64_t{2048}, kTime);
    tree.File("a b/\xC3\xA9t\xC3\xA9.txt", uint64_t{5}, kTime);  // a blank and non-ASCII letters
    // The size is 5 GiB and a little more; cut to 32 bits it would be only about 1 GiB, and the
    // size text below would show it.
    tree.File("big.iso", (uint64_t{5} << 30) + 12345, kTime);    // over 4 GiB (sparse)
    const std::string list = tree.Path("list.txt");
    tree.File("list.txt",
              "\xEF\xBB\xBF" + tree.Path("docs/Report.TXT") + "\r\n" +  // CR LF, byte order mark
                  "\r\n" +                                              // blank
                  tree.Path("missing.txt") + "\n" +                     // does not exist
                  "   \n" +                                             // blanks only
                  tree.Path("a b/\xC3\xA9t\xC3\xA9.txt") + "\n" + tree.Path("docs/report.txt") +
                  "\n" +                 // another case: resolved on disk
                  tree.Path("big.iso"),  // no line end at the end
              kTime);

    Harness h;
    h.settings.Format = settings::kListFile;
    h.settings.Path = list;
    const run::RunResult result = run::RunListing(h.ctx, *h.dispatcher);
    ASSERT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(h.OpNames(), (V{"begin", "findlist", "end"}));
    const auto& rows = h.Ops("findlist").at(0)->rows;
    // Seven lines give four rows: the empty one, the one with blanks only and the missing file are
    // passed over without failing the run.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Name, "Report.TXT");
    EXPECT_EQ(rows[0].Folder, tree.Path("docs"));
    EXPECT_EQ(rows[0].SizeText, "2,048 b ");
    EXPECT_EQ(rows[0].DateText, "2008/02/29 13:45");
    EXPECT_EQ(rows[1].Name, "\xC3\xA9t\xC3\xA9.txt");
    EXPECT_EQ(rows[1].Folder, tree.Path("a b"));
    // The line said report.txt, but the row carries the name as it is on disk. The file is now
    // listed twice, as duplicates are kept.
    EXPECT_EQ(rows[2].Name, "Report.TXT");
    EXPECT_EQ(rows[3].Name, "big.iso");
    EXPECT_EQ(rows[3].SizeText, "5,120 Mb");        // 64-bit size, not cut to 32 bits
    EXPECT_EQ(h.Ops("findlist").at(0)->title, "");  // no Find window chosen in this process
}

TEST(ListFile, AMissingListFileFailsTheRun) {
    testsupport::TempTree tree;
    // The second path exists but is a directory, which must fail like a missing file.
    for (const std::string& path : {tree.Path("nothing.txt"), tree.root()}) {
        Harness h;
        h.settings.Format = settings::kListFile;
        h.settings.Path = path;
        const run::RunResult result = run::RunListing(h.ctx, *h.dispatcher);
        EXPECT_EQ(result.outcome, RunOutcome::Failed) << path;
        // Checked with ASSERT, as the next line reads the error, which is there only after a
        // failure.
        ASSERT_FALSE(result.status.ok());
        EXPECT_NE(result.status.error().message.find(path), std::string::npos) << result.status.error().message;
        EXPECT_EQ(h.OpNames(), (V{"begin", "abort"}));
    }
}

TEST(ListFile, CancelStopsReadingAndPrintsNothing) {
    testsupport::TempTree tree;
    tree.File("f", uint64_t{1}, kTime);
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += tree.Path("f") + "\n";
    tree.File("list.txt", lines, kTime);
    Harness h;
    h.settings.Path = tree.Path("list.txt");
    // ListFromFile is called without RunListing here, so the test sets the date format itself.
    h.run.DateFormatString = "yyyy/mm/dd";
    h.run.CancelRequested = true;
    // A cancelled read still returns ok, so only the missing findlist call tells it from a full
    // one.
    ASSERT_TRUE(findimport::ListFromFile(h.ctx, *h.dispatcher).ok());
    EXPECT_TRUE(h.calls.empty());

    // The same context is used again: the cancelled call must leave no rows behind, and all 100
    // equal lines must arrive.
    h.run.CancelRequested = false;
    ASSERT_TRUE(findimport::ListFromFile(h.ctx, *h.dispatcher).ok());
    EXPECT_EQ(h.OpNames(), (V{"findlist"}));
    EXPECT_EQ(h.Ops("findlist").at(0)->rows.size(), 100u);
}

}  // namespace
