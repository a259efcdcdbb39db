// The printed layout through the real program, read back with pdftotext -bbox: on a tree of
// long, non-ASCII and deep names, in every listing style with every column on, in
// millimetres and inches and both orientations, no word overprints another, the body stays
// inside the margins, and header and footer are on every page, centred on the sheet.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/printer_pdf/PdfText.h"
#include "tests/support/TempTree.h"

namespace {

using testsupport::RunProgram;

// Nothing inside s is escaped, so a path handed in must not itself hold a single quote.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// An inch has 72 points and 25.4 mm, so a millimetre is about 2.835 points and the 20 mm margin
// about 56.69.
constexpr double kPointsPerMm = 72 / 25.4;

std::string Repeat(std::string_view part, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += part;
    return out;
}

// A root more than 400 characters deep, so the header's %p does not fit any sheet.
struct LayoutTree {
    testsupport::TempTree tree;
    std::string root;
    std::string listFile;

    LayoutTree() {
        const int64_t t = testsupport::UtcSeconds(2023, 1, 2, 9, 15);
        std::string rel;
        // Each folder name has 9 + 75 = 84 characters, so five of them with four slashes make a
        // relative path of 424, while every single name stays well below the usual limit of 255
        // bytes.
        for (int i = 0; i < 5; ++i)
            rel += (i ? "/" : "") + std::string("folder-") + std::to_string(i) + "-" + Repeat("long-", 15);
        const std::vector<std::string> names = {
            "data.17.tar.gz",
            "Quarterly report of the northern region for the fiscal year 2023, final version approved.tar.gz",
            "Übersicht über die Jahresabschlüsse und Prüfberichte der Tochtergesellschaften 2019–2023.pdf",
            "e\xCC\x81le\xCC\x80ve-combining-marks-in-a-rather-long-file-name-for-the-listing.txt",
            "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\xAE\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB-kanji-name.txt",
            "a-name-without-any-dot-that-goes-on-and-on-and-on-and-on-and-on-and-on-and-on-and-on",
            "x.an-extension-that-is-much-longer-than-a-third-of-the-name-column-could-ever-hold",
        };
        // The first file gets a seven-digit size; the others get 1000 to 6000 bytes by their
        // index, so the size column holds values of different widths.
        for (std::size_t i = 0; i < names.size(); ++i) {
            tree.File(rel + "/" + names[i], i == 0 ? 2999226 : static_cast<uint64_t>(1000 * i), t);
        }
        // The shift has to be done in 64 bits: 5 << 30 is 5368709120, more than a 32-bit integer
        // can hold.
        tree.File(rel + "/big.iso", uint64_t{5} << 30, t);
        std::string deep = rel;
        // deep keeps growing from one round to the next, so the file of level 8 lies under eight
        // nested folders and its path is far longer than root.
        for (int level = 1; level <= 8; ++level) {
            deep += "/level-" + std::to_string(level) + "-folder-with-a-long-name";
            tree.File(deep + "/file-on-level-" + std::to_string(level) + "-with-a-long-name.txt", 100, t);
        }
        root = tree.Path(rel);
        std::string list;
        // The list names only the files of the vector, by their path under root; big.iso and the
        // nested folders appear only in the styles that read the directory.
        for (const std::string& n : names) list += root + "/" + n + "\n";
        // The list lies at the top of the tree, outside root, so it never turns up in a listing of
        // root.
        tree.File("list.txt", list, t);
        listFile = tree.Path("list.txt");
    }
};

struct Geometry {
    bool inches;
    bool portrait;
};

// The margins are bare numbers whose unit comes from the settings that WriteStore writes, so both
// must be called with the same inches value. The test body repeats these four margins to work out
// its limits; change them together.
std::string FilterFile(int format, bool portrait, bool inches) {
    const char* margins = inches ? "MarginLeft=0.8\r\nMarginRight=0.8\r\nMarginTop=0.6\r\nMarginBottom=0.8\r\n"
                                 : "MarginLeft=20\r\nMarginRight=20\r\nMarginTop=15\r\nMarginBottom=20\r\n";
    return std::string("[Kartolin 3.5]\r\n") + margins + "Portrait=" + (portrait ? "True" : "False") +
           "\r\nFormat=" + std::to_string(format) +
           "\r\nFShow=11111\r\nTShow=1111\r\nFont80HF=True\r\nHeader=Kartolin - %d %t   %p | end\r\nFooter=- %n -\r\n"
           "EmptyDirs=True\r\n";
}

// XDG_CONFIG_HOME must be set, as a std::string cannot be built from a null pointer. Opening the
// file truncates it, so each call replaces the earlier settings, and the temporary stream is
// closed at the end of its statement, before the program is started.
void WriteStore(bool inches) {
    const std::string dir = std::string(std::getenv("XDG_CONFIG_HOME")) + "/kartolin";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/Kartolin 3.0.ini", std::ios::binary)
        << "[Settings]\r\nInches=" << (inches ? "True" : "False") << "\r\nPaperSize=A4\r\n";
}

// Middles are compared because boxes of different heights can share a line: 100 to 112 and 102 to
// 111 have tops 2 points apart, but middles of 106 and 106.5.
double Mid(const pdftest::Word& w) { return (w.yMin + w.yMax) / 2; }

// The words of a page in lines, top to bottom (words whose middles lie within 3 points).
std::vector<std::vector<pdftest::Word>> Lines(std::vector<pdftest::Word> words) {
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return Mid(a) < Mid(b); });
    std::vector<std::vector<pdftest::Word>> lines;
    for (const pdftest::Word& w : words) {
        // The distance is taken from the first word of the line, not the previous one, so a line
        // cannot drift downwards: with middles 100, 102 and 104 the third starts a new line. This
        // needs the words sorted by middle beforehand.
        if (lines.empty() || Mid(w) - Mid(lines.back().front()) > 3) lines.emplace_back();
        lines.back().push_back(w);
    }
    // After this sort front() is the leftmost word of a line and back() the rightmost, which the
    // header checks depend on.
    for (auto& line : lines) {
        std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    }
    return lines;
}

TEST(PdfLayout, EveryWordInsideTheMarginsAndNoneOverAnother) {
    LayoutTree t;
    const std::pair<int, const char*> styles[] = {
        {0, "no subdirectories"}, {1, "with subdirectories"}, {2, "tree"},
        {3, "directory view"},    {4, "full-path list"},      {6, "list file"},
    };
    for (const Geometry g :
         {Geometry{false, true}, Geometry{false, false}, Geometry{true, true}, Geometry{true, false}}) {
        WriteStore(g.inches);
        // The boxes are compared in points, so the margins are converted too: 0.8 inches become
        // 57.6 points.
        const double unit = g.inches ? 72 : kPointsPerMm;
        const double left = (g.inches ? 0.8 : 20) * unit, right = (g.inches ? 0.8 : 20) * unit;
        const double top = (g.inches ? 0.6 : 15) * unit, bottom = (g.inches ? 0.8 : 20) * unit;
        for (const auto& [format, name] : styles) {
            SCOPED_TRACE(std::string(name) + (g.inches ? ", inches" : ", millimetres") +
                         (g.portrait ? ", portrait" : ", landscape"));
            const std::string ktf = t.tree.Path("layout.ktf");
            std::ofstream(ktf, std::ios::binary) << FilterFile(format, g.portrait, g.inches);
            const std::string pdf = t.tree.Path("layout.pdf");
            // Format 6 takes the file with the paths as its target; the other styles take the
            // folder itself.
            const std::string target = format == 6 ? t.listFile : t.root;
            const auto result =
                RunProgram("-f " + Quoted(ktf) + " -t d -o " + Quoted(pdf) + " -g -d " + Quoted(target));
            ASSERT_EQ(result.status, 0) << result.err;
            const std::vector<pdftest::Page> pages = pdftest::Pages(pdf);
            ASSERT_FALSE(pages.empty());
            for (std::size_t p = 0; p < pages.size(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                const pdftest::Page& page = pages[p];
                EXPECT_EQ(page.width > page.height, !g.portrait);
                const auto lines = Lines(page.words);
                // An assertion, since the code below needs a first and a last line that are
                // distinct, with at least one body line between them.
                ASSERT_GE(lines.size(), 3u) << "a page with only its header and footer";
                // Header and footer: inside the sheet, centred on it; the footer holds the page.
                for (const auto* line : {&lines.front(), &lines.back()}) {
                    // The extremes start at the opposite edges, so the first word replaces both.
                    // The middle of the whole line is then compared with that of the sheet, within
                    // 2 points.
                    double x0 = page.width, x1 = 0;
                    for (const pdftest::Word& w : *line) {
                        x0 = std::min(x0, w.xMin);
                        x1 = std::max(x1, w.xMax);
                    }
                    EXPECT_GE(x0, 0);
                    EXPECT_LE(x1, page.width);
                    EXPECT_NEAR((x0 + x1) / 2, page.width / 2, 2);
                }
                std::string footer;
                // The words come back separately, so they are joined again with single spaces; p
                // counts from 0 and the printed number from 1.
                for (const pdftest::Word& w : lines.back()) footer += (footer.empty() ? "" : " ") + w.text;
                EXPECT_EQ(footer, "- " + std::to_string(p + 1) + " -");
                // The header keeps its beginning and its end; the path gave way.
                EXPECT_EQ(lines.front().front().text, "Kartolin");
                EXPECT_EQ(lines.front().back().text, "end");
                // The body inside the margins, and no two words on one line overlapping.
                for (std::size_t l = 1; l + 1 < lines.size(); ++l) {
                    const auto& line = lines[l];
                    for (std::size_t i = 0; i < line.size(); ++i) {
                        const pdftest::Word& w = line[i];
                        EXPECT_GE(w.xMin, left - 0.5) << w.text;
                        EXPECT_LE(w.xMax, page.width - right + 0.5) << w.text;
                        EXPECT_GE(w.yMin, top - 0.5) << w.text;
                        EXPECT_LE(w.yMax, page.height - bottom + 0.5) << w.text;
                        // Each word is compared with all later ones, not just its neighbour,
                        // because a long word can reach past the next. A positive result is the
                        // shared width and a negative one a gap: 100 to 150 against 148 to 200
                        // gives 2 and fails, while a start at 155 gives -5 and passes.
                        for (std::size_t k = i + 1; k < line.size(); ++k) {
                            const pdftest::Word& o = line[k];
                            const double overlap = std::min(w.xMax, o.xMax) - std::max(w.xMin, o.xMin);
                            EXPECT_LE(overlap, 0.5) << w.text << " | " << o.text;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
