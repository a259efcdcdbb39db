// The printed layout through the real program, read back with poppler: a PDF listing of a
// fixture tree long enough for three pages (header and footer with their fields on every
// page, directory headings, every file, the closing lines on the last page), and the
// printer target without any printer. The program runs without a display.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/printer_qt/PdfText.h"
#include "tests/support/TempTree.h"

namespace {

using testsupport::RunProgram;

// Runs the program as from a terminal without a display: no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM, whatever the test program itself runs with.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
        }
    }

private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::optional<std::string>> saved_;
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Root: ten files and four directories of 25 files each; 5 headings, 114 file lines.
struct ListingTree {
    testsupport::TempTree tree;
    std::string root;
    std::vector<std::string> names;
    std::vector<std::string> dirs{"alpha", "beta", "delta", "gamma"};

    ListingTree() {
        const int64_t t = testsupport::UtcSeconds(2023, 1, 2, 9, 15);
        for (int i = 0; i < 10; ++i) {
            names.push_back("root-file-" + std::to_string(10 + i) + ".txt");
            tree.File("list/" + names.back(), static_cast<uint64_t>(100 * i), t);
        }
        for (const std::string& d : dirs) {
            for (int i = 0; i < 25; ++i) {
                names.push_back(d + "-entry-" + std::to_string(10 + i) + ".dat");
                tree.File("list/" + d + "/" + names.back(), 2048 + static_cast<uint64_t>(i), t);
            }
            tree.Touch("list/" + d, t);
        }
        tree.Touch("list", t);
        root = tree.Path("list");
        tree.File("listing.ktf",
                  std::string_view("[Kartolin 3.5]\r\nHeader=Listing %p page %n\r\nFooter=Footer of page %n\r\n"
                                   "Format=1\r\nFShow=10110\r\nFont80HF=True\r\n"),
                  t);
    }
};

std::vector<std::string> NonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) lines.push_back(line.substr(first));
        start = end + 1;
    }
    return lines;
}

bool HasLine(const std::string& page, const std::string& line) {
    for (const std::string& l : NonEmptyLines(page)) {
        if (l == line) return true;
    }
    return false;
}

TEST(PdfListing, ThreePagesWithHeaderFooterHeadingsAndClosingLines) {
    ListingTree t;
    const std::string pdf = t.tree.Path("listing.pdf");
    const std::string common = "-f " + Quoted(t.tree.Path("listing.ktf")) + " -g -d " + Quoted(t.root);
    {
        NoDisplay noDisplay;
        const auto result = RunProgram("-t d -o " + Quoted(pdf) + " " + common);
        ASSERT_EQ(result.status, 0) << result.err;
    }
    ASSERT_EQ(printertest::PdfPages(pdf), 3);
    const std::vector<std::string> pages = printertest::PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3u);

    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const std::vector<std::string> lines = NonEmptyLines(pages[p]);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "Listing " + t.root + " page " + std::to_string(p + 1));
        EXPECT_TRUE(HasLine(pages[p], "Footer of page " + std::to_string(p + 1)));
    }

    std::string all;
    for (const std::string& page : pages) all += page;
    EXPECT_TRUE(HasLine(pages[0], "Directory " + t.root));
    for (const std::string& d : t.dirs) EXPECT_TRUE(HasLine(all, "Directory " + t.root + "/" + d)) << d;
    for (const std::string& name : t.names) EXPECT_NE(all.find(name), std::string::npos) << name;
    EXPECT_NE(all.find("14 files, "), std::string::npos);  // the root's summary: 10 files and 4 directories

    // The closing lines are those of the same listing as text, at the end of the last page.
    const std::string txt = t.tree.Path("listing.txt");
    const auto text = RunProgram("-t t -o " + Quoted(txt) + " " + common);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> textLines = NonEmptyLines(testsupport::ReadFile(txt));
    ASSERT_GE(textLines.size(), 2u);
    const std::string& totals = textLines[textLines.size() - 2];
    const std::string& freeSpace = textLines.back();
    EXPECT_NE(totals.find(" files in 5 directories, "), std::string::npos) << totals;
    EXPECT_NE(freeSpace.find(" free of "), std::string::npos) << freeSpace;
    const std::vector<std::string> last = NonEmptyLines(pages.back());
    ASSERT_GE(last.size(), 3u);
    // Layout mode may pad between words differently; compare without repeated blanks.
    const auto squeeze = [](std::string s) {
        std::string out;
        for (char c : s) {
            if (c != ' ' || out.empty() || out.back() != ' ') out.push_back(c);
        }
        return out;
    };
    EXPECT_EQ(squeeze(last[last.size() - 3]), squeeze(totals));
    // The disk's free space may change between the two runs (other programs write to it):
    // the line is the same from " free of " on, with a number before.
    const auto fromFreeOf = [&](const std::string& line) {
        const std::string s = squeeze(line);
        const std::size_t at = s.find(" free of ");
        return at == std::string::npos || at == 0 ? s : s.substr(at);
    };
    EXPECT_EQ(fromFreeOf(last[last.size() - 2]), fromFreeOf(freeSpace));
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(squeeze(last[last.size() - 2]).front())))
        << last[last.size() - 2];
    EXPECT_EQ(last.back(), "Footer of page 3");
}

TEST(PdfListing, PrinterTargetWithoutAnyPrinterEndsWithAMessage) {
    ListingTree t;
    NoDisplay noDisplay;
    const auto result = RunProgram("-t p -g -d " + Quoted(t.root));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("No printer is installed."), std::string::npos) << result.err;
}

TEST(PdfListing, APdfThatCannotBeWrittenFailsTheRun) {
    ListingTree t;
    NoDisplay noDisplay;
    const std::string pdf = t.tree.Path("no/such/dir/listing.pdf");
    const auto result = RunProgram("-t d -o " + Quoted(pdf) + " -g -d " + Quoted(t.root));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(pdf), std::string::npos) << result.err;
}

}  // namespace
