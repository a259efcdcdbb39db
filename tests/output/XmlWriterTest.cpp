// The XML writer: the exact document of every listing style against golden files, the
// nesting of directory elements, cancel and output errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/Dispatcher.h"
#include "output/xml/XmlWriter.h"
#include "tests/output/ListingScripts.h"
#include "tests/output/WriterTestSupport.h"
#include "tests/support/TextLines.h"

using namespace kartolin;

namespace {

using namespace markuptest;
using output::XmlWriter;

using testsupport::Lines;

// Feeds XmlWriter with scripted or hand-made listings and compares the text that the fixture
// collects, either as a whole with a golden file or by its last lines. A normal run goes from
// BeginDocument through the print calls to EndDocument, while a cancelled one ends in
// AbortDocument. OpenDirs exposes the nesting depth in between. LastLines returns at most n lines
// and the whole text when it is shorter, so a short document shows up as a mismatch instead of an
// iterator before the start.
std::vector<std::string> LastLines(const std::string& text, std::size_t n) {
    const auto lines = Lines(text);
    return {lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end()};
}

// The script's name selects the golden file, so renaming a script means renaming its file too. The
// depth is read after EndDocument, when every style must be back at zero, including those that
// nest.
TEST(XmlWriter, EveryStyleMatchesItsGoldenFile) {
    for (const Script& script : Scripts()) {
        SCOPED_TRACE(script.name);
        Fixture f(settings::kOutputXml, script.format);
        XmlWriter writer(f.ctx);
        script.play(f, writer);
        writer.EndDocument();
        EXPECT_TRUE(writer.status().ok());
        EXPECT_EQ(0, writer.OpenDirs());
        ExpectGolden(std::string("xml_") + script.name + ".xml", f.text());
    }
}

// The comparison covers the whole text so far, so BeginDocument may write nothing beyond the
// options. Each value stands on a line of its own, and the filter's ampersand has to arrive
// escaped: a&b* becomes a&amp;b*.
TEST(XmlWriter, OptionsCarryStyleFilterDateAndTime) {
    Fixture f(settings::kOutputXml, settings::kTreeStyle);
    f.settings.FilterName = "*.txt,a&b*";
    XmlWriter writer(f.ctx);
    writer.BeginDocument();
    const std::vector<std::string> head{
        "<xml><generator>Kartolin 4.0</generator><options><format>",
        "Tree-style",
        "</format><filter>",
        "*.txt,a&amp;b*",
        "</filter><date>",
        "05/03/2024",
        "</date><time>",
        "14:07",
        "</time></options>",
    };
    EXPECT_EQ(head, Lines(f.text()));
}

TEST(XmlWriter, AStyleOutsideTheListHasNoNameLine) {
    Fixture f(settings::kOutputXml, 9);
    XmlWriter writer(f.ctx);
    writer.BeginDocument();
    const auto lines = Lines(f.text());
    // The line count is asserted first because lines[1] is read next. In a known style that line
    // holds the style's name; here the closing tag moves up into its place.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("</format><filter>", lines[1]);
}

// Directory view: a root with a subdirectory that holds another nests three deep, and
// the end closes all three before the root element.
TEST(XmlWriter, DirectoryViewNestsAndClosesEveryLevel) {
    Fixture f(settings::kOutputXml, settings::kDirectoryView);
    // Only the first column is on, so each line carries its file count and nothing else. The
    // counts 1, 2 and 3 differ to show which record ended up at which depth.
    f.settings.TShow = {true, false, false, false};
    const std::vector<listing::DirRecord> dirs{DirLine(kRoot, kRoot, 0, 1, 0, 0, 0),
                                               DirLine("A", kRoot + "/A", 1, 2, 0, 0, 0),
                                               DirLine("B", kRoot + "/A/B", 2, 3, 0, 0, 0)};
    XmlWriter writer(f.ctx);
    writer.BeginDocument();
    // The levels run 0, 1, 2, each one deeper than the last, so no element is closed in between
    // and the depth afterwards is 3.
    for (const listing::DirRecord& dir : dirs) writer.PrintDirectoryLine(dir);
    EXPECT_EQ(3, writer.OpenDirs());
    writer.EndDocument();
    const std::vector<std::string> tail{
        "<directory><name>/data/Listing</name><files>1</files>",
        "<directory><name>A</name><files>2</files>",
        "<directory><name>B</name><files>3</files>",
        "</directory>",
        "</directory>",
        "</directory>",
        "</xml>",
    };
    EXPECT_EQ(tail, LastLines(f.text(), tail.size()));
}

// Two siblings at level 1: the second closes the first with one line before it opens.
TEST(XmlWriter, DirectoryViewSiblingClosesItsPredecessor) {
    Fixture f(settings::kOutputXml, settings::kDirectoryView);
    f.settings.TShow = {false, false, false, false};
    const std::vector<listing::DirRecord> dirs{DirLine(kRoot, kRoot, 0, 0, 0, 0, 0),
                                               DirLine("A", kRoot + "/A", 1, 0, 0, 0, 0),
                                               DirLine("B", kRoot + "/B", 1, 0, 0, 0, 0)};
    XmlWriter writer(f.ctx);
    writer.BeginDocument();
    // Levels 0, 1, 1: the root opens, A opens inside it, and B at A's own level closes A but not
    // the root. That leaves B and the root for EndDocument, hence two closing lines after B.
    for (const listing::DirRecord& dir : dirs) writer.PrintDirectoryLine(dir);
    writer.EndDocument();
    const std::vector<std::string> tail{
        "<directory><name>/data/Listing</name>",
        "<directory><name>A</name>",
        "</directory>",
        "<directory><name>B</name>",
        "</directory>",
        "</directory>",
        "</xml>",
    };
    EXPECT_EQ(tail, LastLines(f.text(), tail.size()));
}

// Tree style: a subdirectory entry opens its element on the line of its own columns, its
// first entry follows on that line, and leaving two levels closes two elements.
TEST(XmlWriter, TreeStyleKeepsSubdirectoriesOpenAroundTheirEntries) {
    Fixture f(settings::kOutputXml, settings::kTreeStyle);
    f.settings.FShow = {true, false, false, false, false};
    XmlWriter writer(f.ctx);
    writer.BeginDocument();
    writer.PrintDirectoryHeader(kRoot);
    // A at level 0 and B at level 1 leave two elements open, and b.txt at level 2 belongs inside
    // both. The next entry, top.txt at level 0, must close both before it is written.
    writer.PrintFileLine(kRoot, Dir("A", 0));
    writer.PrintFileLine(kRoot, Dir("B", 1));
    writer.PrintFileLine(kRoot, File("b.txt", "1 b ", "d", " a   ", 2));
    EXPECT_EQ(2, writer.OpenDirs());
    writer.PrintFileLine(kRoot, File("top.txt", "1 b ", "d", " a   ", 0));
    // The depth is 0 although the header's root element is still open: in this style OpenDirs
    // counts the subdirectory entries only, and the root's closing tag comes with EndDocument.
    EXPECT_EQ(0, writer.OpenDirs());
    // Nothing follows inside this entry, so its closing tag lands on the same line as its name,
    // unlike A and B, whose closing tags stand on lines of their own.
    writer.PrintFileLine(kRoot, Dir("Empty", 0));
    writer.EndDocument();
    const std::vector<std::string> tail{
        "<directory><name>/data/Listing</name>",
        "<directory><name>A</name><directory><name>B</name><file><name>b.txt</name></file>",
        "</directory>",
        "</directory>",
        "<file><name>top.txt</name></file>",
        "<directory><name>Empty</name></directory>",
        "</directory>",
        "</xml>",
    };
    EXPECT_EQ(tail, LastLines(f.text(), tail.size()));
}

// In this style a subdirectory is listed as a plain file element of its parent and later gets a
// directory element of its own beside it, not inside it. The summary ends each element, so a
// directory without entries still yields a name and a summary.
TEST(XmlWriter, StylesWithoutNestingWriteOneElementPerDirectory) {
    Fixture f(settings::kOutputXml, settings::kIncludeSubdirectories);
    f.settings.FShow = {true, false, false, false, false};
    XmlWriter writer(f.ctx);
    writer.BeginDocument();
    writer.PrintDirectory(kRoot, std::vector{Dir("Sub")}, InOrder(1), "1 file, 0 b ");
    writer.PrintDirectory(kRoot + "/Sub", {}, {}, "0 files, 0 b ");
    writer.EndDocument();
    const std::vector<std::string> tail{
        "<directory><name>/data/Listing</name>",        "<file><name>Sub</name></file>",
        "<summary>1 file, 0 b </summary></directory>",  "<directory><name>/data/Listing/Sub</name>",
        "<summary>0 files, 0 b </summary></directory>", "</xml>",
    };
    EXPECT_EQ(tail, LastLines(f.text(), tail.size()));
}

TEST(XmlWriter, CancelledRunsLeaveTheirElementsOpen) {
    {
        Fixture f(settings::kOutputXml, settings::kTreeStyle);
        XmlWriter writer(f.ctx);
        PlayTree(f, writer);
        // Aborting must not complete the document: the golden file and the search for the root's
        // end tag both hold the writer to that, so a cancelled listing can be told from a finished
        // one.
        writer.AbortDocument();
        ExpectGolden("xml_style2_cancelled.xml", f.text());
        EXPECT_EQ(std::string::npos, f.text().find("</xml>"));
    }
    {
        Fixture f(settings::kOutputXml, settings::kDirectoryView);
        XmlWriter writer(f.ctx);
        PlayDirectoryView(f, writer);
        writer.AbortDocument();
        ExpectGolden("xml_style3_cancelled.xml", f.text());
        // A new document starts with no open elements.
        writer.BeginDocument();
        EXPECT_EQ(0, writer.OpenDirs());
    }
}

TEST(XmlWriter, CancelledFindListStopsAfterTheRowInProgress) {
    Fixture f(settings::kOutputXml, settings::kListFile);
    const std::vector<listing::FindRecord> rows{{"one", "/a", "1 b ", "d"}, {"two", "/a", "2 b ", "d"}};
    // The request is already there before the first row. The writer still finishes row one, so its
    // element is complete, and stops before row two; a check ahead of the row would leave nothing
    // to compare.
    f.run.CancelRequested = true;
    XmlWriter writer(f.ctx);
    writer.BeginDocument();
    writer.PrintFindList("", rows);
    writer.AbortDocument();
    const std::vector<std::string> tail{"<file><name>one</name>", "<path>/a</path>", "<size>1 b </size>",
                                        "<date>d</date></file>"};
    EXPECT_EQ(tail, LastLines(f.text(), tail.size()));
    EXPECT_EQ(std::string::npos, f.text().find("two"));
}

TEST(XmlWriter, ReportsAFailedWriteAndClosesTheSinkOnce) {
    Fixture f(settings::kOutputXml, settings::kIncludeSubdirectories);
    // Twelve writes succeed and the thirteenth sets the sink's error, so the failure falls in the
    // middle of the document. The script must make more than twelve writes for this to hold.
    RecordingSink sink(/*failAfter=*/12);
    f.ctx.sink = &sink;
    XmlWriter writer(f.ctx);
    PlayDirectories(f, writer, true);
    writer.EndDocument();
    ASSERT_FALSE(writer.status().ok());
    // The sink's own code has to come through unchanged, and EndDocument must still close the
    // sink, exactly once, after the failure.
    EXPECT_EQ(28, writer.status().error().code);
    EXPECT_EQ(1, sink.closes());
}

TEST(XmlWriter, WithoutASinkReportsAnErrorAndWritesNothing) {
    Fixture f(settings::kOutputXml, settings::kTreeStyle);
    // The sink is taken away before the writer is built, and the whole script still runs: every
    // print call has to cope with the null pointer, and the error shows in the status.
    f.ctx.sink = nullptr;
    XmlWriter writer(f.ctx);
    PlayTree(f, writer);
    writer.EndDocument();
    EXPECT_FALSE(writer.status().ok());
    EXPECT_TRUE(f.text().empty());
}

}  // namespace
