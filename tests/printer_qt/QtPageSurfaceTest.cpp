// The Qt printing surface: units, font metrics of the device, the line behaviour, and the
// two ends of a PDF document (written in place, or discarded leaving an old file as it was).
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <filesystem>
#include <memory>
#include <string>

#include "printer/PrinterWriter.h"
#include "printer/qt/PrinterOutput.h"
#include "printer/qt/QtPageSurface.h"
#include "tests/printer_qt/PdfText.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

namespace fs = std::filesystem;
using printer::SurfaceScale;
using printer::qt::QtPageSurface;

// Files in a directory whose names start with a dot: the PDF's temporary file.
int HiddenFiles(const std::string& dir) {
    // The directory iterator leaves out "." and "..", so they do not add to the count, and it does
    // not descend into subdirectories.
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().front() == '.') ++n;
    }
    return n;
}

TEST(QtPageSurface, PdfReachesTheWholeSheetInEveryUnit) {
    testsupport::TempTree tree;
    auto surface = QtPageSurface::ForPdf(tree.Path("out.pdf"));
    const auto caps = surface->DeviceCapabilities();
    ASSERT_TRUE(caps.ok());
    // With no offset and a printable area equal to the physical one, coordinate 0,0 is the corner
    // of the sheet itself and the surface adds no margin.
    EXPECT_EQ(caps->physicalOffsetX, 0);
    EXPECT_EQ(caps->physicalOffsetY, 0);
    ASSERT_TRUE(surface->SetScale(SurfaceScale::kDevicePixels).ok());
    EXPECT_EQ(surface->PrintableWidth(), caps->physicalWidth);
    EXPECT_EQ(surface->PrintableHeight(), caps->physicalHeight);
    // An inch has 1440 twips, so twips per pixel times pixels per inch must give 1440 at whatever
    // resolution the surface starts with; at 1200 dpi a pixel is 1.2 twips.
    EXPECT_NEAR(surface->TwipsPerPixelX() * surface->Resolution(), 1440, 1e-9);

    ASSERT_TRUE(surface->SetScale(SurfaceScale::kMillimetres).ok());
    const double widthMm = surface->PrintableWidth();
    EXPECT_GT(widthMm, 200);  // A4 (210 mm) or Letter (215.9 mm)
    EXPECT_LT(widthMm, 220);
    ASSERT_TRUE(surface->SetScale(SurfaceScale::kInches).ok());
    // The same width is read in two units, so this checks the conversion without depending on
    // which paper is set.
    EXPECT_NEAR(surface->PrintableWidth() * 25.4, widthMm, 1e-6);
    // A PDF surface has no printers to offer, yet this is a successful empty result, and its
    // device name is the path of the output file.
    EXPECT_EQ(surface->InstalledPrinters().value().size(), 0u);
    EXPECT_EQ(surface->DeviceName().value(), tree.Path("out.pdf"));
}

TEST(QtPageSurface, FontsWithFractionalSizesAndDeviceMetrics) {
    testsupport::TempTree tree;
    auto surface = QtPageSurface::ForPdf(tree.Path("out.pdf"));
    ASSERT_TRUE(surface->SetScale(SurfaceScale::kMillimetres).ok());
    ASSERT_TRUE(surface->SetFontName("Courier New").ok());
    // Sets the size and leaves it set, so after the last call the surface stays at 10 points,
    // which the checks further down rely on.
    const auto widthAt = [&](double points) {
        EXPECT_TRUE(surface->SetFontSize(points).ok());
        return surface->TextWidth("0123456789");
    };
    const double at8 = widthAt(8);
    const double at88 = widthAt(8.8);
    const double at10 = widthAt(10);
    // If 8.8 were cut to 8, these two widths would be equal.
    EXPECT_LT(at8, at88);
    EXPECT_LT(at88, at10);
    // Width must grow in proportion to the size: 10 to 8 points is 1.25, with a little room for
    // rounding in the font metrics.
    EXPECT_NEAR(at10 / at8, 10.0 / 8.0, 0.02);
    // A fixed-pitch face: every character the same width, about 0.6 em (10 points: 2.1 mm).
    EXPECT_NEAR(surface->TextWidth("iiii"), surface->TextWidth("WWWW"), 1e-6);
    // The first 10 is the number of digits measured, the second the size in points: 0.6 * 10 *
    // 25.4 / 72 is about 2.12 mm a character.
    EXPECT_NEAR(at10 / 10, 0.6 * 10 * 25.4 / 72, 0.1);
    // Ten points are about 3.5 mm; the bounds leave room for the line spacing, which differs from
    // font to font.
    EXPECT_GT(surface->TextHeight("W"), 3);
    EXPECT_LT(surface->TextHeight("W"), 6);

    EXPECT_FALSE(surface->SetFontSize(0).ok());
    EXPECT_FALSE(surface->SetFontName("").ok());
    EXPECT_NEAR(surface->TextWidth("0123456789"), at10, 1e-9);  // refused: the size stays
    ASSERT_TRUE(surface->SetFontBold(true).ok());
    // Only a positive width is asked for, since the bold face of a fixed-pitch font need not be
    // wider than the regular one.
    EXPECT_GT(surface->TextWidth("0123456789"), 0);
}

TEST(QtPageSurface, PrintTextAdvancesAndPrintLineStartsTheNextLine) {
    testsupport::TempTree tree;
    auto surface = QtPageSurface::ForPdf(tree.Path("out.pdf"));
    ASSERT_TRUE(surface->SetScale(SurfaceScale::kMillimetres).ok());
    ASSERT_TRUE(surface->SetFontSize(10).ok());
    // Starting away from the origin shows that PrintText adds to the current position, while
    // PrintLine resets X but keeps counting Y from 30.
    surface->SetCurrentX(20);
    surface->SetCurrentY(30);
    surface->PrintText("abc");
    EXPECT_NEAR(surface->CurrentX(), 20 + surface->TextWidth("abc"), 1e-6);
    EXPECT_NEAR(surface->CurrentY(), 30, 1e-6);
    surface->PrintLine("def");
    // X goes back to 0, not to the 20 at which the line began; a caller that wants a left margin
    // has to set X again for each line.
    EXPECT_EQ(surface->CurrentX(), 0);
    EXPECT_NEAR(surface->CurrentY(), 30 + surface->TextHeight("W"), 1e-6);
    // An empty text still moves down by a full line, which is how blank lines are made.
    surface->PrintLine("");
    EXPECT_NEAR(surface->CurrentY(), 30 + 2 * surface->TextHeight("W"), 1e-6);
    // Settings that shape the device are refused once the document has started.
    EXPECT_FALSE(surface->SetPrintQuality(-4).ok());
    EXPECT_FALSE(surface->SetOrientation(2).ok());
    surface->NewPage();
    // A new page starts at the top again, although Y stood two lines below 30 before.
    EXPECT_EQ(surface->CurrentY(), 0);
    surface->PrintLine("second page");
    // The file is read back only after this call, because the document reaches its final name when
    // it is ended.
    ASSERT_TRUE(surface->EndDocument().ok());
    EXPECT_EQ(printertest::PdfPages(tree.Path("out.pdf")), 2);
    const auto pages = printertest::PdfPageTexts(tree.Path("out.pdf"));
    ASSERT_EQ(pages.size(), 2u);
    // "abc" and "def" came from two calls and must sit on one line without a gap, so the second
    // text starts exactly where the first one stopped.
    EXPECT_NE(pages[0].find("abcdef"), std::string::npos);
    EXPECT_NE(pages[1].find("second page"), std::string::npos);
    // The temporary file used during writing must be gone once the document has ended.
    EXPECT_EQ(HiddenFiles(tree.root()), 0);
}

TEST(QtPageSurface, SettingsCodesOutsideTheirTablesAreRefused) {
    testsupport::TempTree tree;
    auto surface = QtPageSurface::ForPdf(tree.Path("out.pdf"));
    // Code 2 is landscape, as the last check of this test shows. It is set first, so it must also
    // survive the later changes of quality and scale.
    EXPECT_TRUE(surface->SetOrientation(2).ok());
    EXPECT_FALSE(surface->SetOrientation(3).ok());
    EXPECT_TRUE(surface->SetCopies(2).ok());
    EXPECT_FALSE(surface->SetCopies(0).ok());
    // The accepted codes are tested with their neighbours outside the table, so a range that is
    // off by one fails here.
    for (int duplex : {1, 2, 3}) EXPECT_TRUE(surface->SetDuplex(duplex).ok()) << duplex;
    for (int duplex : {0, 4}) EXPECT_FALSE(surface->SetDuplex(duplex).ok()) << duplex;
    for (int bin : {1, 2, 3, 4}) EXPECT_TRUE(surface->SetPaperBin(bin).ok()) << bin;
    EXPECT_FALSE(surface->SetPaperBin(0).ok());
    EXPECT_FALSE(surface->SetPrintQuality(0).ok());
    // Quality codes set the device resolution: -1 draft 150 dpi to -4 high 1200 dpi.
    ASSERT_TRUE(surface->SetPrintQuality(-1).ok());
    // The resolution must follow the code at once, before anything is printed, because a started
    // document refuses the change.
    EXPECT_EQ(surface->Resolution(), 150);
    ASSERT_TRUE(surface->SetPrintQuality(-4).ok());
    EXPECT_EQ(surface->Resolution(), 1200);
    // Landscape turns the sheet.
    ASSERT_TRUE(surface->SetScale(SurfaceScale::kMillimetres).ok());
    EXPECT_GT(surface->PrintableWidth(), surface->PrintableHeight());
}

// A killed document leaves no file, and an existing file of the name as it was.
TEST(QtPageSurface, KillDocumentLeavesAnExistingFileAlone) {
    testsupport::TempTree tree;
    tree.File("old.pdf", std::string_view("the previous listing"), 0);
    auto surface = QtPageSurface::ForPdf(tree.Path("old.pdf"));
    // Text on two pages makes sure the document has really started before it is discarded; a
    // surface that had printed nothing would prove little.
    surface->PrintLine("a page that is never finished");
    surface->NewPage();
    surface->PrintLine("nor this one");
    surface->KillDocument();
    EXPECT_EQ(testsupport::ReadFile(tree.Path("old.pdf")), "the previous listing");
    EXPECT_EQ(HiddenFiles(tree.root()), 0);

    // The second half uses a name that does not exist yet: neither that file nor a temporary one
    // may remain.
    auto fresh = QtPageSurface::ForPdf(tree.Path("new.pdf"));
    fresh->PrintLine("discarded");
    fresh.reset();  // dropped without an end: discarded as well
    EXPECT_FALSE(fs::exists(tree.Path("new.pdf")));
    EXPECT_EQ(HiddenFiles(tree.root()), 0);
}

TEST(QtPageSurface, AFileThatCannotBeCreatedFailsTheDocument) {
    testsupport::TempTree tree;
    auto surface = QtPageSurface::ForPdf(tree.Path("missing/dir/out.pdf"));
    // The first printed text opens the output, so the error shows up here and not in ForPdf. The
    // call's result is not looked at; the failure is read from status().
    surface->PrintLine("text");
    ASSERT_FALSE(surface->status().ok());
    // The message has to name the path, since it is what a user gets to see.
    EXPECT_NE(surface->status().error().message.find("missing/dir/out.pdf"), std::string::npos);
    // The failure sticks: ending the document reports it again instead of succeeding with no file.
    EXPECT_FALSE(surface->EndDocument().ok());
}

TEST(QtPageSurface, WithoutAPrintSystemThereIsNoPrinter) {
    // The test environment sets up no print system, so this is the state of a machine without
    // printers. The list is then a successful empty result, while asking for the device's name is
    // an error; callers must treat the two differently.
    auto surface = QtPageSurface::ForPrinter();
    const auto printers = surface->InstalledPrinters();
    ASSERT_TRUE(printers.ok());
    EXPECT_TRUE(printers->empty());
    EXPECT_FALSE(surface->DeviceName().ok());
    EXPECT_FALSE(printer::qt::DefaultPrinterName().has_value());
}

}  // namespace
