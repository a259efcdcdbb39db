// The directory walkers on real trees: styles, levels, totals, progress shares, cancel,
// symlinks and unreadable directories.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "listing/Progress.h"
#include "scan/DirectoryListing.h"
#include "scan/Filter.h"
#include "scan/Walker.h"
#include "tests/scan/ScanHarness.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

namespace fs = std::filesystem;
using scantest::Call;
using scantest::Harness;
using testsupport::UtcSeconds;
using V = std::vector<std::string>;

const int64_t kTime = UtcSeconds(2021, 3, 4, 5, 6, 7);

// root: a.txt (10), b.txt (20000), A/ (x.txt 1, A1/ (deep.txt 2, A2/ (deeper.txt 3))), B/ (empty)
void MakeTree(testsupport::TempTree& tree) {
    tree.File("a.txt", uint64_t{10}, kTime);
    tree.File("b.txt", uint64_t{20000}, kTime);
    tree.File("A/x.txt", uint64_t{1}, kTime);
    tree.File("A/A1/deep.txt", uint64_t{2}, kTime);
    tree.File("A/A1/A2/deeper.txt", uint64_t{3}, kTime);
    tree.Dir("B", kTime);
    for (const char* dir : {"A/A1/A2", "A/A1", "A"}) tree.Touch(dir, kTime);
}

scan::WalkOutcome Walk(Harness& h, const std::string& root, int32_t format, int32_t subLevel) {
    h.settings.Path = root;
    h.settings.Format = static_cast<settings::ListingFormat>(format);
    h.settings.SubLevel = subLevel;
    scan::PrepareNamePatterns(h.ctx);
    return scan::WalkDirectory(h.ctx, *h.dispatcher, root, listing::kWholeRun);
}

V BlockPaths(const Harness& h, const std::string& root) {
    V paths;
    for (const Call* call : h.Ops("directory")) paths.push_back(fs::relative(call->path, root).string());
    return paths;
}

TEST(WalkDirectory, ProgressSharesAddUpToTheWholeRun) {
    for (int n : {8, 3}) {
        testsupport::TempTree tree;
        for (int i = 0; i < n; ++i) tree.Dir("d" + std::to_string(i), kTime);
        Harness h;
        Walk(h, tree.root(), settings::kIncludeSubdirectories, 0);
        // Each subdirectory reports its part; the start directory what the split leaves.
        std::vector<listing::Share> expected(static_cast<std::size_t>(n), listing::kWholeRun / n);
        if (listing::kWholeRun % n != 0) expected.push_back(listing::kWholeRun % n);
        EXPECT_EQ(h.progress.shares, expected) << n;
        EXPECT_EQ(h.progress.paths.size(), static_cast<std::size_t>(n + 1));
        EXPECT_EQ(h.progress.paths.front(), tree.root());
    }
}

// 40 folders of 50 folders each: every leaf's share is 1/2000 of the run. Rounded to whole
// percents per level, as before, each leaf reported 0 and the bar never moved.
class WideTreeProgress : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = std::make_unique<testsupport::TempTree>();
        for (int i = 0; i < 40; ++i) {
            for (int j = 0; j < 50; ++j) tree_->Dir("f" + std::to_string(i) + "/g" + std::to_string(j), kTime);
        }
    }
    static void TearDownTestSuite() { tree_.reset(); }

    // The bar after each report: never back, every percent on the way, 100 at the end.
    static void ExpectSteadyRise(const std::vector<listing::Share>& shares) {
        ASSERT_GE(shares.size(), 2000u);
        listing::Share done = 0;
        std::vector<int> bar;
        for (const listing::Share share : shares) {
            done = listing::AddShare(done, share);
            bar.push_back(listing::Percent(done));
        }
        EXPECT_EQ(done, listing::kWholeRun);
        EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
        EXPECT_EQ(bar.back(), 100);
        EXPECT_EQ(std::set<int>(bar.begin(), bar.end()).size(), 101u) << "a bar that jumps";
        // Half of the leaves done is half of the run.
        EXPECT_EQ(bar[999], 50);
    }

    static std::unique_ptr<testsupport::TempTree> tree_;
};
std::unique_ptr<testsupport::TempTree> WideTreeProgress::tree_;

TEST_F(WideTreeProgress, BlockAndTreeStyles) {
    for (int32_t format : {settings::kIncludeSubdirectories, settings::kTreeStyle, settings::kFullPathList}) {
        SCOPED_TRACE(format);
        Harness h;
        Walk(h, tree_->root(), format, 0);
        ExpectSteadyRise(h.progress.shares);
    }
}

TEST_F(WideTreeProgress, DirectoryView) {
    Harness h;
    h.settings.Path = tree_->root();
    h.settings.Format = settings::kDirectoryView;
    scan::PrepareNamePatterns(h.ctx);
    listing::DirRecord start;
    start.Name = tree_->root();
    start.FullPath = tree_->root();
    std::vector<listing::DirRecord> list{start};
    scan::WalkDirectoryView(h.ctx, list, listing::kWholeRun);
    ExpectSteadyRise(h.progress.shares);
}

TEST(WalkDirectory, BlockStylesByLevel) {
    testsupport::TempTree tree;
    MakeTree(tree);
    struct Case {
        int32_t format;
        int32_t subLevel;
        V blocks;
    } cases[] = {
        {settings::kNoSubdirectories, 0, {"."}},
        {settings::kNoSubdirectories, 3, {"."}},
        {settings::kIncludeSubdirectories, 0, {".", "A", "A/A1", "A/A1/A2"}},  // B is empty: dropped
        {settings::kIncludeSubdirectories, 1, {".", "A"}},
        {settings::kIncludeSubdirectories, 2, {".", "A", "A/A1"}},
        {settings::kFullPathList, 0, {".", "A", "A/A1", "A/A1/A2"}},
        {7, 0, {".", "A", "A/A1", "A/A1/A2"}},  // a hand-edited Format walks like 1
    };
    for (const Case& c : cases) {
        Harness h;
        Walk(h, tree.root(), c.format, c.subLevel);
        EXPECT_EQ(BlockPaths(h, tree.root()), c.blocks) << "Format " << c.format << ", SubLevel " << c.subLevel;
    }
}

TEST(WalkDirectory, BlockContentsAndSummary) {
    testsupport::TempTree tree;
    MakeTree(tree);
    Harness h;
    Walk(h, tree.root(), settings::kIncludeSubdirectories, 2);
    const auto blocks = h.Ops("directory");
    ASSERT_EQ(blocks.size(), 3u);
    // Style 1 lists subdirectories as entries, directories first.
    EXPECT_EQ(scantest::Names(*blocks[0]), (V{"A", "B", "a.txt", "b.txt"}));
    EXPECT_EQ(blocks[0]->summary, "4 entries, 19 ki");
    // A1 is on level 2 = SubLevel: it gets a block; its subdirectory A2 is listed, not walked.
    EXPECT_EQ(scantest::Names(*blocks[2]), (V{"A2", "deep.txt"}));
    EXPECT_EQ(blocks[2]->summary, "2 entries, 2 by");

    const listing::FileRecord& dir = blocks[0]->records[0];
    EXPECT_EQ(dir.SizeText, "<DIR>   ");
    EXPECT_EQ(dir.AttrText, "d    ");
    EXPECT_EQ(dir.Level, 0);
    const listing::FileRecord& file = blocks[0]->records[3];
    EXPECT_EQ(file.SizeText, "19 ki");
    EXPECT_EQ(file.DateText, "2021/03/04 05:06");
    EXPECT_EQ(file.ShortName, "b.txt");
    EXPECT_EQ(file.SortKey, "bb.txt");
    EXPECT_EQ(file.AttrText, "     ");
    EXPECT_EQ(blocks[1]->records[0].Level, 1);
    EXPECT_EQ(blocks[2]->records[0].Level, 2);
}

TEST(WalkDirectory, NamesKeepTheirOnDiskSpellingAndOffColumnsStayEmpty) {
    testsupport::TempTree tree;
    tree.File("NOTES", uint64_t{1}, kTime);
    tree.File("readme.txt", uint64_t{1}, kTime);
    // The attribute text is made for the HTML and XML writers even without its column:
    // they tell directories by it. (JSON writes every field of every entry.)
    const struct {
        settings::OutputKind outputKind;
        const char* attributes;
    } cases[] = {{settings::kOutputText, ""},
                 {settings::kOutputCsv, ""},
                 {settings::kOutputHtml, "     "},
                 {settings::kOutputXml, "     "}};
    for (const auto& c : cases) {
        Harness h;
        h.settings.FShow = {true, false, false, false, false};
        h.settings.OrderBy = 0;
        h.run.OutputKind = c.outputKind;
        Walk(h, tree.root(), settings::kNoSubdirectories, 0);
        const auto block = h.Ops("directory").at(0);
        ASSERT_EQ(block->records.size(), 2u);
        for (const auto& record : block->records) {
            EXPECT_TRUE(record.Name == "NOTES" || record.Name == "readme.txt") << record.Name;
            EXPECT_EQ(record.ShortName, "");
            EXPECT_EQ(record.SizeText, "");
            EXPECT_EQ(record.DateText, "");
            EXPECT_EQ(record.SortKey, "");
            EXPECT_EQ(record.AttrText, c.attributes) << c.outputKind;
        }
    }
}

TEST(WalkDirectory, EmptyDirectoriesAreDroppedByTheDispatcherUnlessAskedFor) {
    testsupport::TempTree tree;
    tree.Dir("empty", kTime);
    tree.File("full/f.txt", uint64_t{1}, kTime);
    for (bool emptyDirs : {false, true}) {
        Harness h;
        h.settings.EmptyDirs = emptyDirs;
        Walk(h, tree.root(), settings::kIncludeSubdirectories, 0);
        EXPECT_EQ(BlockPaths(h, tree.root()), emptyDirs ? (V{".", "empty", "full"}) : (V{".", "full"}));
    }
    // The root is printed even when nothing in it is listed.
    Harness h;
    h.settings.FilterName = "*.none";
    Walk(h, tree.root(), settings::kNoSubdirectories, 0);
    ASSERT_EQ(h.Ops("directory").size(), 1u);
    EXPECT_EQ(h.Ops("directory")[0]->summary, "0 entries, 0 by");
}

TEST(WalkDirectory, TreeStyleIsPreOrderDownToSubLevel) {
    testsupport::TempTree tree;
    MakeTree(tree);
    struct Case {
        int32_t subLevel;
        V lines;  // name@level
    } cases[] = {
        {0, {"A@0", "A1@1", "A2@2", "deeper.txt@3", "deep.txt@2", "x.txt@1", "B@0", "a.txt@0", "b.txt@0"}},
        {1, {"A@0", "A1@1", "x.txt@1", "B@0", "a.txt@0", "b.txt@0"}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.settings.FilesFirst = false;
        Walk(h, tree.root(), settings::kTreeStyle, c.subLevel);
        V lines;
        for (const Call* call : h.Ops("file")) {
            EXPECT_EQ(call->path, tree.root());
            lines.push_back(call->records[0].Name + "@" + std::to_string(call->records[0].Level));
        }
        EXPECT_EQ(lines, c.lines) << "SubLevel " << c.subLevel;
    }
}

TEST(WalkDirectory, TreeStyleWithFilesFirst) {
    testsupport::TempTree tree;
    MakeTree(tree);
    Harness h;
    h.settings.FilesFirst = true;
    Walk(h, tree.root(), settings::kTreeStyle, 0);
    V lines;
    for (const Call* call : h.Ops("file")) lines.push_back(call->records[0].Name);
    EXPECT_EQ(lines, (V{"a.txt", "b.txt", "A", "x.txt", "A1", "deep.txt", "A2", "deeper.txt", "B"}));
}

TEST(WalkDirectory, TotalsPerStyle) {
    // root: f1 (100), only-dirs/ (s1/ (f2 50), s2/ (empty))
    testsupport::TempTree tree;
    tree.File("f1", uint64_t{100}, kTime);
    tree.File("only-dirs/s1/f2", uint64_t{50}, kTime);
    tree.Dir("only-dirs/s2", kTime);
    struct Case {
        int32_t format;
        int64_t files, dirs, bytes;
    } cases[] = {
        // Every listed entry counts, subdirectories too; every directory counts.
        {settings::kIncludeSubdirectories, 2 + 2 + 1 + 0, 4, 150},
        {settings::kFullPathList, 5, 4, 150},
        {settings::kNoSubdirectories, 2, 1, 100},
        // Only files count; only directories with a listed file count.
        {settings::kTreeStyle, 2, 2, 150},
    };
    for (const Case& c : cases) {
        Harness h;
        Walk(h, tree.root(), c.format, 0);
        EXPECT_EQ(h.ctx.totals.TotalFiles, c.files) << "Format " << c.format;
        EXPECT_EQ(h.ctx.totals.TotalDirs, c.dirs) << "Format " << c.format;
        EXPECT_EQ(h.ctx.totals.TotalBytes, c.bytes) << "Format " << c.format;
    }
}

TEST(WalkDirectory, SymlinkedDirectoriesAreListedButNotWalked) {
    testsupport::TempTree tree;
    tree.File("real/inside.txt", uint64_t{7}, kTime);
    fs::create_directory_symlink(tree.Path("real"), tree.Path("link"));
    fs::create_directory_symlink(tree.root(), tree.Path("real/loop"));  // a cycle
    for (int32_t format : {settings::kIncludeSubdirectories, settings::kTreeStyle}) {
        Harness h;
        h.settings.FilesFirst = false;
        Walk(h, tree.root(), format, 0);
        if (format == settings::kTreeStyle) {
            V lines;
            for (const Call* call : h.Ops("file"))
                lines.push_back(call->records[0].Name + " " + call->records[0].AttrText);
            EXPECT_EQ(lines, (V{"link d    ", "real d    ", "loop d    ", "inside.txt      "}));
            EXPECT_EQ(h.ctx.totals.TotalFiles, 1);
        } else {
            EXPECT_EQ(BlockPaths(h, tree.root()), (V{".", "real"}));
            EXPECT_EQ(scantest::Names(*h.Ops("directory")[0]), (V{"link", "real"}));
            EXPECT_EQ(h.Ops("directory")[0]->records[0].AttrText, "d    ");
            EXPECT_EQ(h.ctx.totals.TotalDirs, 2);
        }
    }
}

// Cancel: from the progress sink, while the walk shows its third directory.
TEST(WalkDirectory, CancelStopsTheWalk) {
    testsupport::TempTree tree;
    for (const char* dir : {"d1", "d2", "d3", "d4"}) tree.File(std::string(dir) + "/f.txt", uint64_t{1}, kTime);
    tree.File("top.txt", uint64_t{1}, kTime);
    {
        Harness h;
        h.progress.onPath = [&](std::size_t shown) {
            if (shown == 3) h.run.CancelRequested = true;
        };
        Walk(h, tree.root(), settings::kIncludeSubdirectories, 0);
        // The directory being read when the cancel came is not printed; nothing after it.
        EXPECT_EQ(BlockPaths(h, tree.root()), (V{".", "d1"}));
        EXPECT_EQ(h.ctx.totals.TotalDirs, 1);  // d1 closed; the root stays pending
    }
    {
        Harness h;
        h.settings.FilesFirst = false;
        std::size_t lines = 0;
        h.writer->onFileLine = [&] {
            if (++lines == 3) h.run.CancelRequested = true;
        };
        Walk(h, tree.root(), settings::kTreeStyle, 0);
        // d1, its file, then d2 (whose walk had started): the cancel came after the third line.
        V names;
        for (const Call* call : h.Ops("file")) names.push_back(call->records[0].Name);
        EXPECT_EQ(names, (V{"d1", "f.txt", "d2"}));
    }
}

TEST(WalkDirectory, AStartDirectoryThatCannotBeReadGivesNothing) {
    testsupport::TempTree tree;
    Harness h;
    h.settings.Path = tree.Path("missing");
    scan::PrepareNamePatterns(h.ctx);
    EXPECT_EQ(scan::WalkDirectory(h.ctx, *h.dispatcher, tree.Path("missing"), 100), scan::WalkOutcome::Unreadable);
    EXPECT_TRUE(h.calls.empty());
    EXPECT_EQ(h.ctx.totals.TotalDirs, 0);
}

TEST(WalkDirectory, StopsWhenTheOutputFails) {
    testsupport::TempTree tree;
    MakeTree(tree);
    Harness h;
    h.writer->Fail("disk full");
    EXPECT_EQ(Walk(h, tree.root(), settings::kIncludeSubdirectories, 0), scan::WalkOutcome::Stopped);
    EXPECT_EQ(BlockPaths(h, tree.root()), (V{"."}));
}

// A writer that fails in the middle of the tree answers Stop on that line: it is the last
// call the walk makes.
TEST(WalkDirectory, TheLineThatFailsIsTheLastOneWritten) {
    testsupport::TempTree tree;
    MakeTree(tree);
    Harness h;
    int lines = 0;
    h.writer->onFileLine = [&] {
        if (++lines == 3) h.writer->Fail("disk full");
    };
    EXPECT_EQ(Walk(h, tree.root(), settings::kTreeStyle, 0), scan::WalkOutcome::Stopped);
    ASSERT_EQ(h.calls.size(), 3u);
    EXPECT_EQ(h.calls.back().flow, listing::Flow::Stop);
}

// The directory view: one record per directory, in pre-order, subtree totals.
class DirectoryView : public ::testing::Test {
protected:
    void Run(Harness& h, const std::string& root) {
        h.settings.Path = root;
        h.settings.Format = settings::kDirectoryView;
        scan::PrepareNamePatterns(h.ctx);
        listing::DirRecord start;
        start.Name = root;
        start.FullPath = root;
        list = {start};
        scan::WalkDirectoryView(h.ctx, list, listing::kWholeRun);
    }
    std::vector<listing::DirRecord> list;
};

TEST_F(DirectoryView, NestedSubtreesWholeTree) {
    testsupport::TempTree tree;
    MakeTree(tree);
    tree.Dir("b", kTime);  // siblings B and b: name order, case ignored, enumeration order kept
    Harness h;
    h.settings.SubLevel = 1;  // the view always walks the whole tree
    Run(h, tree.root());
    V lines;
    for (const auto& d : list) {
        lines.push_back(d.Name + " L" + std::to_string(d.Level) + " " + std::to_string(d.Files) + "/" +
                        std::to_string(d.Bytes) + " " + std::to_string(d.SubtreeFiles) + "/" +
                        std::to_string(d.SubtreeBytes));
    }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], tree.root() + " L0 2/20010 5/20016");
    EXPECT_EQ(lines[1], "A L1 1/1 3/6");
    EXPECT_EQ(lines[2], "A1 L2 1/2 2/5");
    EXPECT_EQ(lines[3], "A2 L3 1/3 1/3");
    EXPECT_TRUE((lines[4] == "B L1 0/0 0/0" && lines[5] == "b L1 0/0 0/0") ||
                (lines[4] == "b L1 0/0 0/0" && lines[5] == "B L1 0/0 0/0"));
    EXPECT_EQ(list[2].FullPath, tree.Path("A/A1"));
    EXPECT_EQ(h.ctx.totals.TotalFiles, 5);
    EXPECT_EQ(h.ctx.totals.TotalDirs, 6);
    EXPECT_EQ(h.ctx.totals.TotalBytes, 20016);
}

TEST_F(DirectoryView, CountsOnlyFilteredFiles) {
    testsupport::TempTree tree;
    tree.File("a.txt", uint64_t{5}, kTime);
    tree.File("b.doc", uint64_t{7}, kTime);
    tree.File("sub.txt/c.txt", uint64_t{9}, kTime);  // a directory whose name fits *.txt
    Harness h;
    h.settings.FilterName = "*.txt";
    Run(h, tree.root());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Files, 1);
    EXPECT_EQ(list[0].Bytes, 5);
    EXPECT_EQ(list[0].SubtreeFiles, 2);
    EXPECT_EQ(list[0].SubtreeBytes, 14);
}

// A directory without read permission. Root reads everything, so under root the walk runs
// in a child process that has dropped to the unprivileged user "nobody".

// The bar at the end of the walk: the unreadable directory's part counts as done.
std::string Done(const Harness& h) {
    listing::Share done = 0;
    for (const listing::Share share : h.progress.shares) done = listing::AddShare(done, share);
    return " done=" + std::to_string(listing::Percent(done));
}

std::string WalkAsUnprivileged(const std::string& root, int32_t format) {
    auto walk = [&] {
        Harness h;
        h.settings.FilesFirst = false;
        std::string reported;
        h.ctx.reportUnreadable = [&](const kartolin::Error& error) {
            reported += error.message.find("/locked") != std::string::npos ? " unreadable=locked" : " unreadable=?";
        };
        if (format == settings::kDirectoryView) {
            h.settings.Path = root;
            h.settings.Format = static_cast<settings::ListingFormat>(format);
            scan::PrepareNamePatterns(h.ctx);
            listing::DirRecord start;
            start.Name = root;
            start.FullPath = root;
            std::vector<listing::DirRecord> list{start};
            scan::WalkDirectoryView(h.ctx, list, listing::kWholeRun);
            std::string out;
            for (const auto& d : list) out += d.Name + ":" + std::to_string(d.SubtreeFiles) + " ";
            return out + "dirs=" + std::to_string(h.ctx.totals.TotalDirs) + reported + Done(h);
        }
        Walk(h, root, format, 0);
        std::string out;
        for (const Call& call : h.calls) {
            if (call.op == "directory") out += "[" + fs::relative(call.path, root).string() + "]";
            if (call.op == "file") out += call.records[0].Name + " ";
        }
        return out + "dirs=" + std::to_string(h.ctx.totals.TotalDirs) + reported + Done(h);
    };
    if (geteuid() != 0) return walk();

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        std::string result = (setgid(65534) == 0 && setuid(65534) == 0) ? walk() : "cannot drop privileges";
        if (write(pipeFds[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

TEST(UnreadableDirectory, IsLeftOutAndReported) {
    // Under /tmp with open permissions, so that "nobody" can reach it.
    char pattern[] = "/tmp/kartolin-unreadable-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    fs::permissions(root, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    fs::create_directories(root + "/locked");
    fs::create_directories(root + "/open");
    for (const char* file : {"/open/f.txt", "/locked/hidden.txt", "/top.txt"}) {
        std::ofstream(root + file) << "x";
    }
    fs::permissions(root + "/locked", fs::perms::none);

    const std::string blocks = WalkAsUnprivileged(root, settings::kIncludeSubdirectories);
    const std::string treeLines = WalkAsUnprivileged(root, settings::kTreeStyle);
    const std::string view = WalkAsUnprivileged(root, settings::kDirectoryView);

    fs::permissions(root + "/locked", fs::perms::owner_all);
    fs::remove_all(root);

    // Its entry stays in the parent's block; it gets no block and no count.
    EXPECT_EQ(blocks, "[.][open]dirs=2 unreadable=locked done=100");
    // In tree style its record is hidden.
    EXPECT_EQ(treeLines, "open f.txt top.txt dirs=2 unreadable=locked done=100");
    // In the view its record stays with zero counts and adds nothing to TotalDirs.
    EXPECT_EQ(view, root + ":2 locked:0 open:1 dirs=2 unreadable=locked done=100");
}

}  // namespace
