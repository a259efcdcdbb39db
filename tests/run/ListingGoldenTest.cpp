// Complete listings of the fixture tree in plain text, tab-delimited text and CSV against
// golden files, byte for byte. Each golden file holds several runs, each under a line
// "==== <case> ====" written by this test; the runs themselves are exactly what the
// writer wrote, the tree's root written as its placeholder. KARTOLIN_UPDATE_GOLDEN=1
// rewrites the files; every difference must be read against the listing rules before it
// is kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "output/WriterFactory.h"
#include "run/Dispatcher.h"
#include "tests/run/ListingFixture.h"
#include "tests/support/Golden.h"

using namespace kartolin;

namespace {

using listingtest::ListingRun;
using listingtest::ListingTree;
using settings::Settings;

// One listing within a golden file. ListingRun applies `configure` to default settings whose path
// is already the tree's root; if it chooses style 6, the list file then replaces that path. The
// title is written into the golden file, so rewording it changes the expected text.
struct Case {
    const char* title;
    std::function<void(Settings&)> configure;
};

// Cases that share golden files, one file for each output kind. Their texts are joined in the
// order given here, so moving a case or adding one changes three files.
struct Group {
    const char* golden;  // file name without extension
    std::vector<Case> cases;
};

// Sets just the file columns. TShow keeps its defaults unless a case changes it as well.
void AllColumns(Settings& s) { s.FShow = {true, true, true, true, true}; }

// The table of cases, built once on first use. Its four groups hold 6, 8, 8 and 12 cases, which
// with three output kinds makes 102 runs and 12 golden files. Many cases differ from another one
// in a single setting, so that comparing the two sections shows the effect of that setting.
const std::vector<Group>& Groups() {
    static const std::vector<Group> groups{
        {"styles",
         {
             {"style 0, default columns", [](Settings& s) { s.Format = settings::kNoSubdirectories; }},
             {"style 1, default columns", [](Settings& s) { s.Format = settings::kIncludeSubdirectories; }},
             {"style 2, default columns", [](Settings& s) { s.Format = settings::kTreeStyle; }},
             {"style 3, default columns", [](Settings& s) { s.Format = settings::kDirectoryView; }},
             {"style 4", [](Settings& s) { s.Format = settings::kFullPathList; }},
             {"style 6, list file with blank lines and missing paths",
              [](Settings& s) { s.Format = settings::kListFile; }},
         }},
        {"columns",
         {
             {"style 0, all columns",
              [](Settings& s) {
                  s.Format = settings::kNoSubdirectories;
                  AllColumns(s);
              }},
             {"style 1, all columns",
              [](Settings& s) {
                  s.Format = settings::kIncludeSubdirectories;
                  AllColumns(s);
              }},
             {"style 2, all columns",
              [](Settings& s) {
                  s.Format = settings::kTreeStyle;
                  AllColumns(s);
              }},
             {"style 3, columns Files and T.Files",
              [](Settings& s) {
                  s.Format = settings::kDirectoryView;
                  AllColumns(s);
                  // The title names the first and third of these flags. The file columns are
                  // switched on too, though the title does not mention them.
                  s.TShow = {true, false, true, false};
              }},
             {"style 4, all columns",
              [](Settings& s) {
                  s.Format = settings::kFullPathList;
                  AllColumns(s);
              }},
             {"style 6, all columns",
              [](Settings& s) {
                  s.Format = settings::kListFile;
                  AllColumns(s);
              }},
             {"style 2, all columns, TextWidth 60",
              [](Settings& s) {
                  s.Format = settings::kTreeStyle;
                  AllColumns(s);
                  // Apart from the width this equals "style 2, all columns" above, so the two
                  // sections show what the narrower text changes.
                  s.TextWidth = 60;
              }},
             {"style 6, TextWidth 60",
              [](Settings& s) {
                  s.Format = settings::kListFile;
                  s.TextWidth = 60;
              }},
         }},
        {"depth",
         {
             {"style 1, SubLevel 1",
              [](Settings& s) {
                  s.Format = settings::kIncludeSubdirectories;
                  // Docs, Docs/Été and Docs/Été/Bottom lie one, two and three levels below the
                  // root, so the limits 1 and 2 can cut the walk at different places.
                  s.SubLevel = 1;
              }},
             {"style 1, SubLevel 2",
              [](Settings& s) {
                  s.Format = settings::kIncludeSubdirectories;
                  s.SubLevel = 2;
              }},
             {"style 1, EmptyDirs on",
              [](Settings& s) {
                  s.Format = settings::kIncludeSubdirectories;
                  // The fixture's directory Empty, which has no entries, gives this option
                  // something to act on.
                  s.EmptyDirs = true;
              }},
             {"style 4, SubLevel 2",
              [](Settings& s) {
                  s.Format = settings::kFullPathList;
                  s.SubLevel = 2;
              }},
             {"style 2, SubLevel 1",
              [](Settings& s) {
                  s.Format = settings::kTreeStyle;
                  s.SubLevel = 1;
              }},
             {"style 2, FilesFirst off",
              [](Settings& s) {
                  s.Format = settings::kTreeStyle;
                  s.FilesFirst = false;
              }},
             {"style 1, FilesFirst off (no effect outside the tree style)",
              [](Settings& s) {
                  s.Format = settings::kIncludeSubdirectories;
                  s.FilesFirst = false;
                  // The same depth as in "style 1, SubLevel 1", so that the two cases differ in
                  // FilesFirst alone and their listings must be equal.
                  s.SubLevel = 1;
              }},
             {"style 3, SubLevel 1",
              [](Settings& s) {
                  s.Format = settings::kDirectoryView;
                  s.SubLevel = 1;
              }},
         }},
        {"order",
         {
             {"style 0, all columns, by size",
              [](Settings& s) {
                  s.Format = settings::kNoSubdirectories;
                  AllColumns(s);
                  // The root's files have 7, 900, 1024, 1024 and 12345 bytes. The two of 1024, say
                  // "hi"; bye.csv and Ärger über Öl.txt, also pin down the order of files of equal
                  // size.
                  s.OrderBy = 3;
              }},
             {"style 0, all columns, by date Z-A",
              [](Settings& s) {
                  s.Format = settings::kNoSubdirectories;
                  AllColumns(s);
                  s.OrderBy = 4;
                  // Turns the order round: among the root's files Ärger über Öl.txt (March 2023)
                  // is the newest and line<LF>break.txt (July 2021) the oldest.
                  s.OrderAZ = false;
              }},
             {"style 0, all columns, by extension",
              [](Settings& s) {
                  s.Format = settings::kNoSubdirectories;
                  AllColumns(s);
                  // The root offers a name without an extension, README, and two that share .txt,
                  // so both the missing extension and the tie are covered.
                  s.OrderBy = 5;
              }},
             {"style 1, by name Z-A, EmptyDirs on",
              [](Settings& s) {
                  s.Format = settings::kIncludeSubdirectories;
                  s.OrderAZ = false;
                  s.EmptyDirs = true;
              }},
             {"style 2, by size Z-A, FilesFirst on",
              [](Settings& s) {
                  s.Format = settings::kTreeStyle;
                  s.OrderBy = 3;
                  // FilesFirst is not set here: the title relies on its default, so a changed
                  // default would make the title wrong.
                  s.OrderAZ = false;
              }},
             {"style 1, name filter *.TXT,-G*",
              [](Settings& s) {
                  s.Format = settings::kIncludeSubdirectories;
                  // The names in the tree end in small .txt, so the capitals test whether case
                  // matters. guide.txt is the one name that fits both patterns, which shows how
                  // the second acts on the first.
                  s.FilterName = "*.TXT,-G*";
              }},
             {"style 1, name filter *.TXT,-G*, EmptyDirs on",
              [](Settings& s) {
                  s.Format = settings::kIncludeSubdirectories;
                  s.FilterName = "*.TXT,-G*";
                  // Differs from the case before in EmptyDirs alone, and so shows what becomes of
                  // directories in which no file fits the filter.
                  s.EmptyDirs = true;
              }},
             {"style 2, name filter *.TXT,-G*",
              [](Settings& s) {
                  s.Format = settings::kTreeStyle;
                  s.FilterName = "*.TXT,-G*";
              }},
             {"style 3, name filter *.TXT,-G*",
              [](Settings& s) {
                  s.Format = settings::kDirectoryView;
                  s.FilterName = "*.TXT,-G*";
              }},
             {"style 4, name filter *.TXT,-G*",
              [](Settings& s) {
                  s.Format = settings::kFullPathList;
                  s.FilterName = "*.TXT,-G*";
              }},
             {"style 1, name filter *.md (the root is listed without entries)",
              [](Settings& s) {
                  s.Format = settings::kIncludeSubdirectories;
                  // Docs/notes.md is the one file with this ending, so the match lies below a root
                  // that has none itself.
                  s.FilterName = "*.md";
              }},
             {"style 3, by name Z-A",
              [](Settings& s) {
                  s.Format = settings::kDirectoryView;
                  s.OrderAZ = false;
              }},
         }},
    };
    return groups;
}

struct Kind {
    int32_t outputKind;
    const char* extension;
};

// ListingRun::Run() uses the same TextWriter for these three kinds, and the kind stored in the run
// state tells them apart.
const Kind kKinds[] = {
    {settings::kOutputText, ".txt"}, {settings::kOutputTabDelimited, ".tsv"}, {settings::kOutputCsv, ".csv"}};

// Leads into the source tree, so an update rewrites the golden files kept there and not copies in
// a build directory.
std::string GoldenPath(const std::string& name) {
    return std::string(KARTOLIN_SOURCE_DIR) + "/tests/run/golden/" + name;
}

TEST(ListingGolden, EveryStyleAndOptionInEachTextKind) {
    // One tree serves all the runs, which only read it.
    const ListingTree tree;
    for (const Group& group : Groups()) {
        for (const Kind& kind : kKinds) {
            const std::string name = group.golden + std::string(kind.extension);
            SCOPED_TRACE(name);
            std::string text;
            for (const Case& c : group.cases) {
                // A new ListingRun for each case, so that no setting or output carries over from
                // the one before.
                ListingRun run(tree, kind.outputKind, c.configure);
                const run::RunResult result = run.Run();
                // EXPECT lets the remaining cases run after a failure. The error is read only when
                // the status holds one.
                EXPECT_EQ(run::RunOutcome::Completed, result.outcome)
                    << c.title << ": " << (result.status ? "" : result.status.error().message);
                text += std::string("==== ") + c.title + " ====\r\n";
                text += tree.Normalised(run.sink.text());
            }
            // Compared once per file, after the last case: for the group "styles" and the
            // tab-delimited kind, the six listings together against styles.tsv.
            testsupport::ExpectGolden(GoldenPath(name), text);
        }
    }
}

// The program's own route to the writer: MakeFileWriter gives the same listing, except
// for the free-space line, which then comes from the real volume.
TEST(ListingGolden, TheFileWriterOfEachKindWritesTheSameListing) {
    const ListingTree tree;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.extension);
        const auto configure = [](Settings& s) {
            s.Format = settings::kIncludeSubdirectories;
            AllColumns(s);
        };
        ListingRun fixed(tree, kind.outputKind, configure);
        ASSERT_EQ(run::RunOutcome::Completed, fixed.Run().outcome);

        ListingRun real(tree, kind.outputKind, configure);
        // Takes the place of ListingRun::Run(), which would pass in the fixed volume. The clock is
        // still the fixed one, set by the constructor.
        run::Dispatcher out(real.ctx, output::MakeFileWriter(real.ctx));
        ASSERT_EQ(run::RunOutcome::Completed, run::RunListing(real.ctx, out).outcome);

        // The root needs no placeholder here, as both texts come from the same tree.
        const std::string& a = fixed.sink.text();
        const std::string& b = real.sink.text();
        // Everything up to the last line, the free-space line, is the same.
        const std::size_t aLast = a.rfind("\r\n", a.size() - 3);
        // The search starts one character before the final line end and so finds the one that
        // closes the line before. In "ab\r\ncd\r\n", 8 characters long, the final line end is at
        // 6, the search begins at 5 and the result is 2.
        const std::size_t bLast = b.rfind("\r\n", b.size() - 3);
        ASSERT_NE(std::string::npos, aLast);
        ASSERT_NE(std::string::npos, bLast);
        EXPECT_EQ(a.substr(0, aLast), b.substr(0, bLast));
        // Searching from bLast accepts the words in the last line alone, which proves that the
        // part left out of the comparison was the free-space line.
        EXPECT_NE(std::string::npos, b.find(" free of ", bLast)) << b.substr(bLast);
    }
}

}  // namespace
