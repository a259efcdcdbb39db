// The PDF surface on its own: measures of the system's fonts, text that poppler extracts
// again from where it was drawn (ASCII, accented, combining, right-to-left and characters
// only a fallback font has), pages and sheet, and the document's two ends.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "printer/PaperSize.h"
#include "printer/pdf/PdfSurface.h"
#include "tests/printer_pdf/PdfText.h"
#include "tests/support/TempTree.h"

namespace {

using kartolin::printer::PaperNamed;
using kartolin::printer::SurfaceScale;
using kartolin::printer::pdf::FileTarget;
using kartolin::printer::pdf::MemoryTarget;
using kartolin::printer::pdf::PdfSurface;

constexpr double kPointsPerMm = 72 / 25.4;

std::unique_ptr<PdfSurface> FileSurface(const std::string& path, const char* paper = "A4", unsigned threads = 2) {
    auto surface = std::make_unique<PdfSurface>(FileTarget(path), *PaperNamed(paper), threads);
    (void)surface->SetScale(SurfaceScale::kMillimetres);
    (void)surface->SetFontName("Courier New");
    (void)surface->SetFontSize(10);
    return surface;
}

TEST(PdfSurface, FixedPitchMeasuresAreTheFontsOwn) {
    testsupport::TempTree tree;
    auto surface = FileSurface(tree.Path("m.pdf"));
    // Courier New resolves to its metric twin: 0.6 em a character, 6 points at 10 points.
    EXPECT_NEAR(surface->TextWidth("0123456789"), 60 / kPointsPerMm, 0.01);
    EXPECT_NEAR(surface->TextWidth("äöüßé"), 30 / kPointsPerMm, 0.01);
    EXPECT_NEAR(surface->TextWidth(""), 0, 1e-9);
    const double line = surface->TextHeight("W");
    EXPECT_GT(line, 10 / kPointsPerMm);  // more than the em, as every font's line
    EXPECT_LT(line, 13 / kPointsPerMm);
    (void)surface->SetFontSize(20);
    EXPECT_NEAR(surface->TextWidth("0123456789"), 120 / kPointsPerMm, 0.01);
    EXPECT_NEAR(surface->TextHeight("W"), 2 * line, 1e-6);
    (void)surface->SetScale(SurfaceScale::kInches);
    EXPECT_NEAR(surface->TextWidth("0123456789"), 120.0 / 72, 1e-3);
    // The sheet is reachable to its edges.
    (void)surface->SetScale(SurfaceScale::kMillimetres);
    EXPECT_NEAR(surface->PrintableWidth(), 210, 1e-6);
    EXPECT_NEAR(surface->PrintableHeight(), 297, 1e-6);
    EXPECT_FALSE(surface->SetFontSize(0).ok());
    EXPECT_FALSE(surface->SetFontName("").ok());
}

// Every piece comes back from pdftotext where it was drawn: its left edge at the current
// x, its line in order, its text whole.
TEST(PdfSurface, TextIsExtractedWhereItWasDrawn) {
    struct Piece {
        const char* text;
        double xMm;
    };
    const Piece pieces[] = {
        {"plain-ascii.txt", 20},
        {"Übersicht-größe-é.pdf", 20},
        {"combining-e\xCC\x81-a\xCC\x80.txt", 20},   // e and a with combining accents
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 20},    // Hebrew, right to left
        {"\xE6\xBC\xA2\xE5\xAD\x97-kanji.txt", 20},  // characters the fixed-pitch font lacks
        {"right", 150},
    };
    testsupport::TempTree tree;
    const std::string path = tree.Path("t.pdf");
    auto surface = FileSurface(path);
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        surface->SetCurrentX(pieces[i].xMm);
        surface->SetCurrentY(20 + 10 * static_cast<double>(i));
        surface->PrintText(pieces[i].text);
    }
    ASSERT_TRUE(surface->EndDocument().ok());

    const std::vector<pdftest::Page> pages = pdftest::Pages(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 595.28, 0.01);
    EXPECT_NEAR(pages[0].height, 841.89, 0.01);
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        SCOPED_TRACE(pieces[i].text);
        const pdftest::Word* found = nullptr;
        for (const pdftest::Word& w : pages[0].words) {
            const double top = (20 + 10 * static_cast<double>(i)) * kPointsPerMm;
            if (std::abs(w.yMin - top) < 3) found = &w;
        }
        ASSERT_NE(found, nullptr);
        if (i != 3) {  // poppler reorders right-to-left text into reading order
            EXPECT_EQ(found->text, pieces[i].text);
        }
        EXPECT_NEAR(found->xMin, pieces[i].xMm * kPointsPerMm, 1.5);
    }
    const std::string fonts = pdftest::CommandOutput("pdffonts '" + path + "'");
    // Every font is an embedded subset with its ToUnicode map: "yes yes yes" on each line.
    std::size_t lines = 0;
    for (std::size_t at = fonts.find("CID TrueType"); at != std::string::npos;
         at = fonts.find("CID TrueType", at + 1)) {
        ++lines;
        const std::string line = fonts.substr(at, fonts.find('\n', at) - at);
        EXPECT_NE(line.find("yes yes yes"), std::string::npos) << line;
    }
    EXPECT_GE(lines, 2u) << fonts;  // the fixed-pitch font and at least one fallback
}

TEST(PdfSurface, PagesSheetsAndOrientation) {
    struct Case {
        const char* paper;
        int orientation;
        double width, height;  // points
    };
    const Case cases[] = {
        {"A4", 1, 595.28, 841.89}, {"Letter", 1, 612, 792},    {"Letter", 2, 792, 612},
        {"Legal", 1, 612, 1008},   {"A3", 1, 841.89, 1190.55}, {"A5", 2, 595.28, 419.53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " " + std::to_string(c.orientation));
        testsupport::TempTree tree;
        const std::string path = tree.Path("p.pdf");
        auto surface = FileSurface(path, c.paper);
        ASSERT_TRUE(surface->SetOrientation(c.orientation).ok());
        surface->PrintLine("one");
        surface->NewPage();
        surface->NewPage();  // an empty page in between is still a page
        surface->PrintLine("three");
        EXPECT_FALSE(surface->SetOrientation(1).ok());  // not once the document has begun
        ASSERT_TRUE(surface->EndDocument().ok());
        const std::vector<pdftest::Page> pages = pdftest::Pages(path);
        ASSERT_EQ(pages.size(), 3u);
        for (const pdftest::Page& p : pages) {
            EXPECT_NEAR(p.width, c.width, 0.01);
            EXPECT_NEAR(p.height, c.height, 0.01);
        }
        ASSERT_EQ(pages[2].words.size(), 1u);
        EXPECT_EQ(pages[2].words[0].text, "three");
        EXPECT_TRUE(pages[1].words.empty());
    }
}

TEST(PdfSurface, CompressionThreadsDoNotChangeTheFile) {
    std::string bytes[2];
    for (unsigned threads : {0u, 4u}) {
        auto target = std::make_unique<MemoryTarget>();
        MemoryTarget* memory = target.get();
        PdfSurface surface(std::move(target), *PaperNamed("A4"), threads);
        (void)surface.SetScale(SurfaceScale::kMillimetres);
        for (int page = 0; page < 40; ++page) {
            for (int line = 0; line < 50; ++line)
                surface.PrintLine("page " + std::to_string(page) + " line " + std::to_string(line));
            surface.NewPage();
        }
        ASSERT_TRUE(surface.EndDocument().ok());
        EXPECT_TRUE(memory->committed());
        bytes[threads == 0 ? 0 : 1] = memory->bytes();
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_EQ(bytes[0].rfind("%%EOF\n"), bytes[0].size() - 6);
}

TEST(PdfSurface, AKilledOrFailedDocumentLeavesNoFile) {
    testsupport::TempTree tree;
    {
        const std::string path = tree.Path("killed.pdf");
        auto surface = FileSurface(path);
        surface->PrintLine("drawn, then discarded");
        surface->KillDocument();
        struct stat st;
        EXPECT_NE(stat(path.c_str(), &st), 0);
        EXPECT_TRUE(surface->status().ok());  // a new document may follow
    }
    {
        const std::string path = tree.Path("missing/folder/x.pdf");
        auto surface = FileSurface(path);
        surface->PrintLine("nowhere to go");
        EXPECT_FALSE(surface->status().ok());
        const auto ended = surface->EndDocument();
        ASSERT_FALSE(ended.ok());
        EXPECT_NE(ended.error().message.find(path), std::string::npos) << ended.error().message;
    }
    {
        // An earlier file stays as it was when a new document is discarded.
        const std::string path = tree.Path("earlier.pdf");
        tree.File("earlier.pdf", std::string_view("earlier"), 0);
        auto surface = FileSurface(path);
        surface->PrintLine("not this");
        surface->KillDocument();
        EXPECT_EQ(testsupport::ReadFile(path), "earlier");
    }
}

TEST(PdfSurface, ADocumentWithoutTextIsOneEmptyPage) {
    testsupport::TempTree tree;
    const std::string path = tree.Path("empty.pdf");
    auto surface = FileSurface(path);
    ASSERT_TRUE(surface->EndDocument().ok());
    const std::vector<pdftest::Page> pages = pdftest::Pages(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].words.empty());
}

}  // namespace
