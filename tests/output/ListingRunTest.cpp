// Whole listing runs (driver, walker, dispatcher and the HTML or XML writer) over a small
// tree on disk, against golden files: in this process, and through the built program.
// The tree lives in a new temporary directory each time: its path is written as ROOT (and
// its anchor form as "root") before comparing. In this process the title holds no date or
// time, the XML clock is fixed and the free-space line comes from a fixed volume. The
// program's own clock and volume cannot be fixed: there the XML date and time lines and
// the HTML free-space line are replaced by placeholders before comparing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "run/Dispatcher.h"
#include "output/html/HtmlText.h"
#include "output/html/HtmlWriter.h"
#include "output/xml/XmlWriter.h"
#include "run/Driver.h"
#include "text/FileRoutines.h"
#include "listing/Progress.h"
#include "tests/output/MarkupFixture.h"

using namespace kartolin;

namespace {

using namespace markuptest;

const int64_t kTime = testsupport::UtcSeconds(2023, 6, 15, 10, 30);

void MakeTree(testsupport::TempTree& tree) {
    tree.File("a&b.txt", uint64_t{10}, kTime);
    tree.File("Readme.md", uint64_t{1234}, kTime);
    tree.File("Zürich <b>.txt", uint64_t{20000}, kTime);
    tree.File("Sub Dir/inner.txt", uint64_t{7}, kTime);
    tree.File("Sub Dir/Deeper/deep.txt", uint64_t{3}, kTime);
    tree.File("It's #1/x.txt", uint64_t{1}, kTime);
    tree.Dir("Empty", kTime);
    for (const char* dir : {"Sub Dir/Deeper", "Sub Dir", "It's #1"}) tree.Touch(dir, kTime);
}

// Cancels the run when the walker reaches its second directory.
class CancelAtSecondDirectory final : public listing::ProgressSink {
public:
    explicit CancelAtSecondDirectory(settings::RunState& run) : run_(run) {}
    void ShowPath(std::string_view) override {
        if (++paths_ == 2) run_.CancelRequested = true;
    }
    void SetProgress(listing::Share) override {}

private:
    settings::RunState& run_;
    int paths_ = 0;
};

std::string Normalised(std::string text, const std::string& root) {
    // The root as an anchor is "root" (the same text as the root itself when the root
    // holds only characters that anchors keep).
    const std::string anchor = output::HtmlAnchorName(root, "");  // ends in "/"
    text = text::ReplaceAll(text, "'#" + anchor.substr(0, anchor.size() - 1), "'#root");
    text = text::ReplaceAll(text, "name='" + anchor.substr(0, anchor.size() - 1), "name='root");
    text = text::ReplaceAll(text, "id='" + anchor.substr(0, anchor.size() - 1), "id='root");
    return text::ReplaceAll(text, root, "ROOT");
}

struct TreeRun {
    testsupport::TempTree tree;
    Fixture f;
    run::RunResult result;

    TreeRun(int32_t kind, int32_t format, bool cancel = false) : f(kind, format) {
        MakeTree(tree);
        f.settings.Path = tree.root();
        if (format == settings::kListFile) {
            tree.File("list.txt",
                      tree.Path("Readme.md") + "\n" + tree.Path("Sub Dir/inner.txt") + "\r\n" +
                          tree.Path("It's #1/x.txt") + "\n" + tree.Path("missing.txt") + "\n",
                      kTime);
            f.settings.Path = tree.Path("list.txt");
        }
        CancelAtSecondDirectory canceller(f.run);
        if (cancel) f.ctx.progress = &canceller;
        std::unique_ptr<listing::Writer> writer;
        if (kind == settings::kOutputHtml) {
            writer = std::make_unique<output::HtmlWriter>(f.ctx, FixedDisk);
        } else {
            writer = std::make_unique<output::XmlWriter>(f.ctx);
        }
        run::Dispatcher out(f.ctx, std::move(writer));
        result = run::RunListing(f.ctx, out);
        f.ctx.progress = nullptr;
    }
    std::string text() const { return Normalised(f.text(), tree.root()); }
};

const int32_t kStyles[] = {settings::kNoSubdirectories, settings::kIncludeSubdirectories, settings::kTreeStyle,
                           settings::kDirectoryView,    settings::kFullPathList,          settings::kListFile};

TEST(ListingRun, HtmlOfEveryStyleOnTheTree) {
    for (const int32_t style : kStyles) {
        SCOPED_TRACE(style);
        TreeRun run(settings::kOutputHtml, style);
        EXPECT_EQ(run::RunOutcome::Completed, run.result.outcome);
        ExpectGolden("run_style" + std::to_string(style) + ".html", run.text());
    }
}

TEST(ListingRun, XmlOfEveryStyleOnTheTree) {
    for (const int32_t style : kStyles) {
        SCOPED_TRACE(style);
        TreeRun run(settings::kOutputXml, style);
        EXPECT_EQ(run::RunOutcome::Completed, run.result.outcome);
        ExpectGolden("run_style" + std::to_string(style) + ".xml", run.text());
    }
}

// A cancelled run keeps what was written and adds no closing lines or tags.
TEST(ListingRun, CancelledRuns) {
    for (const int32_t style : {settings::kIncludeSubdirectories, settings::kTreeStyle, settings::kDirectoryView}) {
        SCOPED_TRACE(style);
        for (const int32_t kind : {settings::kOutputHtml, settings::kOutputXml}) {
            TreeRun run(kind, style, /*cancel=*/true);
            EXPECT_EQ(run::RunOutcome::Cancelled, run.result.outcome);
            const std::string text = run.text();
            EXPECT_EQ(std::string::npos, text.find("free of"));
            EXPECT_EQ(std::string::npos, text.find("</xml>"));
            const char* ext = kind == settings::kOutputHtml ? ".html" : ".xml";
            ExpectGolden("run_style" + std::to_string(style) + "_cancelled" + ext, text);
        }
    }
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The lines of the text; every line ends in CR LF.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// The built program with the real language file, writing to standard output.
TEST(ListingRun, TheProgramWritesHtmlAndXml) {
    testsupport::TempTree tree;
    MakeTree(tree);
    const std::string ktfDir = testsupport::MakeTempDirectory("kartolin-html-ktf");
    struct Case {
        const char* letter;
        int32_t format;
        const char* golden;
    };
    for (const Case& c : {Case{"h", settings::kIncludeSubdirectories, "cli_style1.html"},
                          Case{"x", settings::kTreeStyle, "cli_style2.xml"}}) {
        SCOPED_TRACE(c.golden);
        const std::string ktf = ktfDir + "/" + c.golden + ".ktf";
        std::ofstream(ktf, std::ios::binary)
            << "[Kartolin 3.5]\r\nFormat=" << c.format << "\r\nFShow=11111\r\nHeader=Kartolin - %p (%g)\r\n";
        const testsupport::ProgramResult r =
            testsupport::RunProgram("-f " + Quote(ktf) + " -t " + c.letter + " -o - -g " + Quote(tree.root()));
        EXPECT_EQ(0, r.status) << r.err;
        std::vector<std::string> lines = SplitLines(Normalised(r.out, tree.root()));
        ASSERT_GE(lines.size(), 9u);
        if (std::string(c.letter) == "x") {
            EXPECT_EQ("</filter><date>", lines[4]);
            EXPECT_EQ("</date><time>", lines[6]);
            lines[5] = "(date)";
            lines[7] = "(time)";
        } else {
            std::string& freeSpace = lines.back();
            EXPECT_NE(std::string::npos, freeSpace.find(" free of ")) << freeSpace;
            EXPECT_TRUE(freeSpace.ends_with(".<br>")) << freeSpace;
            freeSpace = "(free space)<br>";
        }
        ExpectGolden(c.golden, JoinLines(lines));
    }
    std::filesystem::remove_all(ktfDir);
}

}  // namespace
