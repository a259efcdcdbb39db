// The HTML writer: the exact mark-up of every listing style against golden files, and
// its behaviour on cancel and on output errors.
#include <gtest/gtest.h>

#include <string>

#include "run/Dispatcher.h"
#include "output/html/HtmlText.h"
#include "output/html/HtmlWriter.h"
#include "tests/output/ListingScripts.h"
#include "tests/output/WriterTestSupport.h"

using namespace kartolin;

namespace {

using namespace markuptest;
using output::HtmlWriter;

// Drives an HtmlWriter by hand, without a walker, and inspects the text that arrives in the
// fixture. Format and switches are set before the writer is used; then come BeginDocument, the
// printing calls, and either EndDocument for a full listing or AbortDocument for a cancelled one.
// The scripts check whole documents, while the other tests look for the few strings that matter to
// one rule. FixedDisk replaces the real volume, so the free-space line is the same on every
// machine. Failures are read from status().
TEST(HtmlWriter, EveryStyleMatchesItsGoldenFile) {
    for (const Script& script : Scripts()) {
        SCOPED_TRACE(script.name);
        Fixture f(settings::kOutputHtml, script.format);
        HtmlWriter writer(f.ctx, FixedDisk);
        script.play(f, writer);
        writer.EndDocument();
        EXPECT_TRUE(writer.status().ok());
        ExpectGolden(std::string("html_") + script.name + ".html", f.text());
    }
}

TEST(HtmlWriter, CancelledRunEndsWithoutClosingLines) {
    Fixture f(settings::kOutputHtml, settings::kIncludeSubdirectories);
    HtmlWriter writer(f.ctx, FixedDisk);
    writer.BeginDocument();
    writer.PrintDirectory(kRoot, RootEntries(), InOrder(5), "5 files, 1,246 b ");
    // AbortDocument alone makes the difference here; the run's cancel flag is not set by this
    // test.
    writer.AbortDocument();
    ExpectGolden("html_style1_cancelled.html", f.text());
    // These two searches hold whatever the golden file contains.
    EXPECT_EQ(std::string::npos, f.text().find("free of"));
    EXPECT_EQ(std::string::npos, f.text().find(" in "));  // no totals line
}

TEST(HtmlWriter, CancelledFindListHasNoTableEnd) {
    Fixture f(settings::kOutputHtml, settings::kListFile);
    const std::vector<listing::FindRecord> rows{{"one", "/a", "1 b ", "d"}, {"two", "/a", "2 b ", "d"}};
    // The flag is set before the first row, yet that row is still written in full: the list stops
    // between rows, never inside one.
    f.run.CancelRequested = true;
    HtmlWriter writer(f.ctx, FixedDisk);
    writer.BeginDocument();
    writer.PrintFindList("", rows);
    writer.AbortDocument();
    const std::string& t = f.text();
    EXPECT_NE(std::string::npos, t.find("<tr><td>one\r\n"));
    EXPECT_EQ(std::string::npos, t.find("two"));  // stopped after the row in progress
    EXPECT_EQ(std::string::npos, t.find("</table>"));
    // The text ends with the complete first row, so AbortDocument has added nothing after it.
    EXPECT_TRUE(t.ends_with("<td>d</tr>\r\n"));
}

// The link of a subdirectory row and the anchor of that subdirectory's heading are written
// through the same escaping, so they stay equal whatever the name holds.
TEST(HtmlWriter, EveryLinkHasItsAnchor) {
    Fixture f(settings::kOutputHtml, settings::kIncludeSubdirectories);
    HtmlWriter writer(f.ctx, FixedDisk);
    const std::vector<listing::FileRecord> root{Dir("Sub & Co"), Dir("It's <b>x</b>"), Dir("Ünïcode #1")};
    writer.BeginDocument();
    writer.PrintDirectory(kRoot, root, InOrder(3), "s");
    // Each subdirectory is printed as an empty directory under the path its row stands for,
    // because the anchor is written with the directory's heading.
    for (const auto& d : root) writer.PrintDirectory(kRoot + "/" + d.Name, {}, {}, "s");
    writer.EndDocument();
    const std::string& t = f.text();
    int links = 0;
    for (std::size_t at = t.find("<a href='#"); at != std::string::npos; at = t.find("<a href='#", at + 1)) {
        // The searched text "<a href='#" is 10 characters long, so the target starts right after
        // the "#". It ends at the next apostrophe, which works because an apostrophe in a name is
        // written as %27.
        const std::size_t start = at + 10;
        const std::string target = t.substr(start, t.find('\'', start) - start);
        EXPECT_NE(std::string::npos, t.find("<a name='" + target + "' id='" + target + "'/>")) << target;
        ++links;
    }
    // Without this count the test would pass if no link were written at all.
    EXPECT_EQ(3, links);
    // The "/" inside "</b>" stays as it is, while the apostrophe, the space and the angle brackets
    // are percent-encoded.
    EXPECT_NE(std::string::npos, t.find("<a href='#/data/Listing/It%27s%20%3Cb%3Ex%3C/b%3E/'>"));
}

TEST(HtmlWriter, LinksOnlyWithSubdirectoriesIncluded) {
    for (const int32_t format : {settings::kNoSubdirectories, settings::kTreeStyle}) {
        Fixture f(settings::kOutputHtml, format);
        HtmlWriter writer(f.ctx, FixedDisk);
        writer.BeginDocument();
        // The tree style is fed line by line, a heading and then its rows; the other format takes
        // a whole directory in one call.
        if (format == settings::kTreeStyle) {
            writer.PrintDirectoryHeader(kRoot);
            writer.PrintFileLine(kRoot, Dir("Sub"));
        } else {
            const std::vector<listing::FileRecord> root{Dir("Sub")};
            writer.PrintDirectory(kRoot, root, InOrder(1), "s");
        }
        writer.EndDocument();
        EXPECT_EQ(std::string::npos, f.text().find("href")) << "format " << format;
    }
}

TEST(HtmlWriter, FontNameIsAnEscapedAttribute) {
    Fixture f(settings::kOutputHtml, settings::kNoSubdirectories);
    // A bare quote would end the face attribute and turn the rest of the name into an attribute of
    // its own.
    f.settings.FontName = "Evil\" onload=\"x";
    HtmlWriter writer(f.ctx, FixedDisk);
    writer.BeginDocument();
    writer.AbortDocument();
    EXPECT_NE(std::string::npos, f.text().find("<font face=\"Evil&quot; onload=&quot;x\">\r\n"));
}

TEST(HtmlWriter, ColumnsFollowTheSwitches) {
    Fixture f(settings::kOutputHtml, settings::kNoSubdirectories);
    // Only the third and fifth switches are on, which leaves the size and attribute columns. The
    // file name "x" gets no cell either.
    f.settings.FShow = {false, false, true, false, true};
    HtmlWriter writer(f.ctx, FixedDisk);
    writer.BeginDocument();
    writer.PrintDirectory(kRoot, std::vector{File("x", "1 b ")}, InOrder(1), "s");
    writer.EndDocument();
    EXPECT_NE(std::string::npos, f.text().find("<table cellpadding=3><tr><th>Size<th>Attr.</tr>\r\n"));
    EXPECT_NE(std::string::npos, f.text().find("<tr><td>1 b <td> a   </tr>\r\n"));
}

TEST(HtmlWriter, UnreadableVolumeGivesAnEmptyFreeSpaceLine) {
    Fixture f(settings::kOutputHtml, settings::kNoSubdirectories);
    // An empty optional means that the space could not be read. The line stays in place with
    // nothing before its <br>, so the document keeps its shape.
    HtmlWriter writer(f.ctx, [](const std::string&) { return std::optional<platform::DiskSpace>(); });
    writer.BeginDocument();
    writer.PrintDirectory(kRoot, {}, {}, "0 files, 0 b ");
    writer.EndDocument();
    EXPECT_TRUE(f.text().ends_with("</tr></table><br>\r\n<br>\r\n"));
}

TEST(HtmlWriter, ReportsAFailedWriteAndClosesTheSinkOnce) {
    Fixture f(settings::kOutputHtml, settings::kIncludeSubdirectories);
    // The sink is declared before the writer and so outlives it; the context holds only a pointer
    // to it.
    RecordingSink sink(/*failAfter=*/3);
    f.ctx.sink = &sink;
    HtmlWriter writer(f.ctx, FixedDisk);
    writer.BeginDocument();
    EXPECT_FALSE(writer.status().ok());  // the fourth line already failed
    // Printing after a failure must be harmless, since the caller may notice the error only at the
    // end.
    writer.PrintDirectory(kRoot, RootEntries(), InOrder(5), "s");
    writer.EndDocument();
    writer.AbortDocument();  // a second end changes nothing
    ASSERT_FALSE(writer.status().ok());
    EXPECT_EQ(28, writer.status().error().code);
    // EndDocument and AbortDocument were both called, but only the first of them may close the
    // sink.
    EXPECT_EQ(1, sink.closes());
}

TEST(HtmlWriter, WithoutASinkReportsAnErrorAndWritesNothing) {
    Fixture f(settings::kOutputHtml, settings::kNoSubdirectories);
    // The pointer is cleared before the writer is built, and each later call must cope without a
    // sink.
    f.ctx.sink = nullptr;
    HtmlWriter writer(f.ctx, FixedDisk);
    writer.BeginDocument();
    writer.PrintDirectory(kRoot, RootEntries(), InOrder(5), "s");
    writer.EndDocument();
    EXPECT_FALSE(writer.status().ok());
    EXPECT_TRUE(f.text().empty());
}

}  // namespace
