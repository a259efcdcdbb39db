// Page metrics: choosing the printer, measuring the unreachable strips and laying out the
// columns of every listing style from sample strings in the body font.
#include <gtest/gtest.h>

#include <cmath>

#include "printer/PrintLayout.h"
#include "printer/PrinterSettings.h"
#include "tests/printer/PrinterFixture.h"

using namespace kartolin;

namespace {

using namespace printertest;
using printer::PrintLayout;

// Every column of every style at TextAreaWidth 170 with 2-unit characters, reached through
// BeginDocument on a 210 mm sheet with 5 mm strips and 20 mm margins.
TEST(ColumnLayout, EveryStyleAt170Units) {
    // The format is kept as a plain integer so that a case can hold a number that names no style,
    // such as 9.
    struct Case {
        const char* what;
        int32_t format;
        // Position 0 switches the name, 1 the MS-DOS name and 2 the size. A switched-off column
        // takes no width, so its edge falls onto the edge of the column to its right.
        std::array<bool, 5> fshow;
        // Read for the directory view only; position 3 is the total size. The file view cases
        // leave all four on, which must not change their result.
        std::array<bool, 4> tshow;
        // Pairs of a layout field and its expected value. Member pointers let each case name just
        // the fields that matter to its style; a field left out is not checked, so a new column
        // needs its own entry here.
        std::vector<std::pair<float PrintLayout::*, float>> expected;
    };
    const std::array<bool, 5> allFile{true, true, true, true, true};
    const std::array<bool, 4> allDir{true, true, true, true};
    // Columns are laid from the right edge. File view with everything on: 170 less 10 for the
    // attributes is 160, less 36 for the date 124, less a 4-unit gap 120 for the size's right
    // edge; 16 for the size and 28 for the MS-DOS name give 76, and another gap leaves 72 for the
    // name. Directory view: 170, 150, 132, 112 and 94, with no gap taken off the name. The two
    // find-style lists put the folder 4 units after a 36-unit name, so it spans 40 to 112.
    const Case cases[] = {
        {"file view, every column",
         settings::kIncludeSubdirectories,
         allFile,
         allDir,
         {{&PrintLayout::AttrX, 160},
          {&PrintLayout::DateX, 124},
          {&PrintLayout::SizeRight, 120},
          {&PrintLayout::ShortNameX, 76},
          {&PrintLayout::NameWidth, 72}}},
        {"no subdirectories lays out as the file view",
         settings::kNoSubdirectories,
         allFile,
         allDir,
         {{&PrintLayout::ShortNameX, 76}, {&PrintLayout::NameWidth, 72}}},
        {"tree-style lays out as the file view",
         settings::kTreeStyle,
         allFile,
         allDir,
         {{&PrintLayout::AttrX, 160}, {&PrintLayout::NameWidth, 72}}},
        {"an unknown style lays out as the file view",
         9,
         allFile,
         allDir,
         {{&PrintLayout::AttrX, 160}, {&PrintLayout::NameWidth, 72}}},
        {"file view, only the name",
         settings::kIncludeSubdirectories,
         {true, false, false, false, false},
         allDir,
         {{&PrintLayout::AttrX, 170},
          {&PrintLayout::DateX, 170},
          {&PrintLayout::SizeRight, 170},
          {&PrintLayout::ShortNameX, 170},
          {&PrintLayout::NameWidth, 166}}},
        {"file view with the name off keeps the other columns",
         settings::kIncludeSubdirectories,
         {false, true, true, true, true},
         allDir,
         {{&PrintLayout::AttrX, 160}, {&PrintLayout::ShortNameX, 76}, {&PrintLayout::NameWidth, 72}}},
        {"MS-DOS name without size: the block is XXXXXXXX.XXX and two spaces",
         settings::kIncludeSubdirectories,
         {true, true, false, true, true},
         allDir,
         {{&PrintLayout::AttrX, 160},
          {&PrintLayout::DateX, 124},
          {&PrintLayout::SizeRight, 124},
          {&PrintLayout::ShortNameX, 96},
          {&PrintLayout::NameWidth, 92}}},
        {"size without MS-DOS name",
         settings::kIncludeSubdirectories,
         {true, false, true, false, false},
         allDir,
         {{&PrintLayout::DateX, 170},
          {&PrintLayout::SizeRight, 166},
          {&PrintLayout::ShortNameX, 150},
          {&PrintLayout::NameWidth, 146}}},
        {"directory view, every column",
         settings::kDirectoryView,
         allFile,
         allDir,
         {{&PrintLayout::TotalSizeRight, 170},
          {&PrintLayout::TotalFilesRight, 150},
          {&PrintLayout::SizeRight, 132},
          {&PrintLayout::FilesRight, 112},
          {&PrintLayout::NameWidth, 94}}},
        {"directory view, no number column",
         settings::kDirectoryView,
         allFile,
         {false, false, false, false},
         {{&PrintLayout::TotalSizeRight, 170},
          {&PrintLayout::TotalFilesRight, 170},
          {&PrintLayout::SizeRight, 170},
          {&PrintLayout::FilesRight, 170},
          {&PrintLayout::NameWidth, 170}}},
        {"directory view, only the total size",
         settings::kDirectoryView,
         allFile,
         {false, false, false, true},
         {{&PrintLayout::TotalFilesRight, 150}, {&PrintLayout::FilesRight, 150}, {&PrintLayout::NameWidth, 150}}},
        {"full-path list", settings::kFullPathList, allFile, allDir, {{&PrintLayout::NameWidth, 170}}},
        {"list of a Find window",
         settings::kFindWindowList,
         allFile,
         allDir,
         {{&PrintLayout::DateX, 138},
          {&PrintLayout::SizeRight, 134},
          {&PrintLayout::NameWidth, 36},
          {&PrintLayout::FolderX, 40},
          {&PrintLayout::FolderWidth, 72}}},
        {"list file, the column switches play no part",
         settings::kListFile,
         {false, false, false, false, false},
         {false, false, false, false},
         {{&PrintLayout::DateX, 138},
          {&PrintLayout::SizeRight, 134},
          {&PrintLayout::NameWidth, 36},
          {&PrintLayout::FolderX, 40},
          {&PrintLayout::FolderWidth, 72}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so that no field keeps a value from the style laid out
        // before it.
        Fixture f;
        f.settings.Format = static_cast<settings::ListingFormat>(c.format);
        f.settings.FShow = c.fshow;
        f.settings.TShow = c.tshow;
        f.w().BeginDocument();
        ASSERT_TRUE(f.w().status().ok());
        // The fields are floats, hence a tolerance rather than equality.
        for (const auto& [field, value] : c.expected) EXPECT_NEAR(f.layout().*field, value, 1e-4);
        EXPECT_NEAR(f.layout().LineHeight, 5, 1e-4);
    }
}

// Margins count from the edge of the sheet, while x positions count from the edge of the printable
// area. The left margin of 20 less the strip of 5 puts the text at 15, and the text area is 210 -
// 20 - 20 = 170, whatever the strips are.
TEST(PreparePrinter, MeasuresTheStripsOfA210mmSheet) {
    Fixture f;
    f.w().BeginDocument();
    const PrintLayout& l = f.layout();
    EXPECT_NEAR(l.OffsetLeft, 5, 1e-4);
    EXPECT_NEAR(l.OffsetRight, 5, 1e-4);
    EXPECT_NEAR(l.OffsetTop, 5, 1e-4);
    EXPECT_NEAR(l.OffsetBottom, 5, 1e-4);
    EXPECT_NEAR(f.surface->PrintableWidth(), 200, 1e-4);
    EXPECT_NEAR(l.LeftX(f.settings), 15, 1e-4);
    EXPECT_NEAR(printer::TextAreaWidth(f.settings, *f.surface, l), 170, 1e-4);
}

// Each strip from its own edge, in both units: swapped axes or edges would show here.
TEST(PreparePrinter, EachStripFromItsOwnEdgeInBothUnits) {
    for (const bool inches : {false, true}) {
        SCOPED_TRACE(inches ? "inches" : "millimetres");
        Fixture f;
        f.settings.Inches = inches;
        f.surface->stripLeftMm = 4;
        f.surface->stripTopMm = 3;
        f.surface->stripRightMm = 6;
        f.surface->stripBottomMm = 8;
        PrintLayout layout;
        // Called without a writer: measuring needs only the settings and the surface, and the
        // result lands in the caller's layout.
        printer::PreparePrinter(f.settings, *f.surface, layout);
        // The writer's millimetre is 56.7 twips; an inch 1440 twips.
        const double unit = inches ? 1440 / 56.7 : 1;
        // In inches the 4 mm strip is 4 * 56.7 / 1440 = 0.1575. Dividing by 25.4 instead gives
        // 0.15748, which the tolerance of 1e-5 rejects, so the conversion has to go through the
        // same twips as the writer's.
        EXPECT_NEAR(layout.OffsetLeft, 4 / unit, 1e-5);
        EXPECT_NEAR(layout.OffsetTop, 3 / unit, 1e-5);
        EXPECT_NEAR(layout.OffsetRight, 6 / unit, 1e-5);
        EXPECT_NEAR(layout.OffsetBottom, 8 / unit, 1e-5);
    }
}

TEST(PreparePrinter, LandscapeMeasuresTheTurnedSheet) {
    Fixture f;
    f.settings.Portrait = false;
    f.surface->stripLeftMm = 4;  // turned: becomes the bottom strip
    f.w().BeginDocument();
    // The 4 mm strip now lies at the bottom, so both strips across the sheet are still 5 mm wide:
    // 297 - 10 = 287. The text area is 297 - 20 - 20 = 257.
    EXPECT_NEAR(f.surface->PrintableWidth(), 297 - 10, 1e-4);
    EXPECT_NEAR(f.layout().OffsetBottom, 4, 1e-4);
    EXPECT_NEAR(printer::TextAreaWidth(f.settings, *f.surface, f.layout()), 257, 1e-4);
}

TEST(PreparePrinter, SelectsThePrinterByExactName) {
    struct Case {
        const char* what;
        std::vector<std::string> printers;
        std::string name;
        // The recorded calls carry the index as well as the name. With two equal names the device
        // name alone could not show which entry was selected, or that the search went on past the
        // first match.
        std::vector<std::string> selects;
        std::string device;
    };
    const Case cases[] = {
        {"the named printer", {"Office", "Laser"}, "Laser", {"Select 1 Laser"}, "Laser"},
        {"two equal names: both selected, the last wins",
         {"Laser", "Office", "Laser"},
         "Laser",
         {"Select 0 Laser", "Select 2 Laser"},
         "Laser"},
        {"no match keeps the current (default) printer", {"Office", "Laser"}, "(no printer)", {}, "Office"},
        {"the comparison is case-sensitive", {"Office", "Laser"}, "laser", {}, "Office"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.surface->printers = c.printers;
        f.settings.PrinterName = c.name;
        PrintLayout layout;
        printer::PreparePrinter(f.settings, *f.surface, layout);
        std::vector<std::string> selects;
        for (const std::string& call : f.surface->calls) {
            // A prefix test: the surface records its other calls in the same list, and those play
            // no part here.
            if (call.rfind("Select", 0) == 0) selects.push_back(call);
        }
        EXPECT_EQ(selects, c.selects);
        EXPECT_EQ(f.surface->DeviceName().value(), c.device);
    }
}

TEST(PreparePrinter, AnUnreadablePrinterListLeavesEverythingAsItWas) {
    Fixture f;
    PrintLayout layout;
    printer::PreparePrinter(f.settings, *f.surface, layout);  // measured once: 5 mm strips
    // A strip that differs from the measured 5 mm, so that a second measurement would show up as 9
    // in the layout.
    f.surface->stripLeftMm = 9;
    f.surface->printersFail = true;
    // Drops the calls of the first, successful run; whatever is recorded from here on comes from
    // the run with the unreadable list.
    f.surface->calls.clear();
    printer::PreparePrinter(f.settings, *f.surface, layout);
    EXPECT_TRUE(f.surface->calls.empty());
    EXPECT_NEAR(layout.OffsetLeft, 5, 1e-4);

    // A document is still laid out, with the strips it has (zero when never measured).
    Fixture g;
    g.surface->printersFail = true;
    g.w().BeginDocument();
    ASSERT_TRUE(g.w().status().ok());
    EXPECT_EQ(g.layout().OffsetLeft, 0);
    // With a strip of zero the whole margin counts: 20 - 0, where a measured sheet gives 15.
    EXPECT_NEAR(g.layout().LeftX(g.settings), 20, 1e-4);
}

TEST(BeginDocument, HandsTheSettingsToThePrinterInOrder) {
    Fixture f;
    f.settings.PrinterName = "Laser";
    f.settings.PrinterCopies = 3;
    f.settings.PrinterDuplex = 2;
    f.settings.PrinterQuality = -4;
    f.settings.PrinterPaperBin = 4;
    f.settings.FontName = "Mono";
    f.settings.FontSize = 11;
    f.w().BeginDocument();
    // Only the opening calls are compared, but exactly: an added, missing or swapped call among
    // them fails. Orientation and paper bin are expected twice, once under each scale. The last
    // entry is the header and footer size, 80 % of 11 points.
    const std::vector<std::string> head(f.surface->calls.begin(), f.surface->calls.begin() + 13);
    EXPECT_EQ(head, (std::vector<std::string>{"Select 1 Laser", "Scale 0", "Orientation 1", "PaperBin 4",
                                              "Orientation 1", "Scale 2", "Copies 3", "Duplex 2", "Quality -4",
                                              "PaperBin 4", "FontSize 11", "FontName Mono", "FontSize 8.8"}));
}

TEST(BeginDocument, RefusedSettingsAreSkipped) {
    Fixture f;
    // The surface turns down these four calls. None of them may stop the document: the status
    // stays good, the first page gets its footer and the columns are laid out as usual.
    f.surface->refused = {"PaperBin", "Duplex", "Quality", "Copies"};
    f.settings.PrinterPaperBin = 0;
    f.w().BeginDocument();
    EXPECT_TRUE(f.w().status().ok());
    EXPECT_NE(f.surface->Find("- 1 -"), nullptr);
    // 170 - 36 for the date = 134, less the gap 130, less 16 for the size 114, less the gap 110.
    EXPECT_NEAR(f.layout().NameWidth, 110, 1e-4);  // default columns: name, size, date
}

TEST(BeginDocument, WithoutAnyPrinterTheRunEndsWithTheMessage) {
    Fixture f;
    f.surface->current.reset();
    f.w().BeginDocument();
    ASSERT_FALSE(f.w().status().ok());
    EXPECT_EQ(f.w().status().error().message, "No printer is installed.");
    // The failed status holds for the rest of the run: later calls on the writer return without
    // drawing, so a caller may go through its whole sequence and look at the status at the end.
    f.w().PrintDirectory("/data/Listing", {}, {}, "0 files, 0 b");
    f.w().EndDocument();
    EXPECT_TRUE(f.surface->drawn.empty());
    EXPECT_FALSE(f.surface->ended);
}

TEST(BeginDocument, AJobThatCannotStartIsKilledAndReported) {
    Fixture f;
    // BeginDocument draws the first page's header and footer itself, so a job that fails on its
    // first text is already reported when it returns, before any listing line is printed.
    f.surface->failOnFirstText = true;
    f.w().BeginDocument();
    ASSERT_FALSE(f.w().status().ok());
    EXPECT_EQ(f.w().status().error().message, "cannot start the print job");
    EXPECT_TRUE(f.surface->killed);
    // Ending after the failure must not close a job that has already been killed.
    f.w().EndDocument();
    EXPECT_FALSE(f.surface->ended);
}

// The layout is still computed for margins wider than the sheet, and the document then
// refused: nothing is drawn, where shortening would have printed "r..." lines.
TEST(BeginDocument, MarginsWiderThanTheSheetLayOutAndAreRefused) {
    Fixture f;
    f.settings.MarginLeft = 150;
    f.settings.MarginRight = 150;
    f.w().BeginDocument();
    // 210 - 150 - 150 = -90: the width is not cut off at zero, and the name column turns negative
    // with it. Code that uses these fields must not rely on them being positive until the document
    // has been accepted.
    EXPECT_NEAR(printer::TextAreaWidth(f.settings, *f.surface, f.layout()), -90, 1e-4);
    EXPECT_LT(f.layout().NameWidth, 0);
    ASSERT_FALSE(f.w().status().ok());
    const std::vector<listing::FileRecord> files{File("report-2024.txt")};
    f.w().PrintDirectory("/data/Listing", files, Order(1), "1 file, 1 b");
    f.w().EndDocument();
    EXPECT_TRUE(f.surface->drawn.empty());
    EXPECT_FALSE(f.surface->ended);
}

// The name that replaces "(no printer)" when the settings are loaded.
TEST(PrinterSettings, CurrentPrinterNameForTheSettingsLoad) {
    Fixture f;
    // An index into the surface's printer list; an empty optional stands for no printer at all.
    f.surface->current = 1;
    EXPECT_EQ(printer::CurrentPrinterName(*f.surface), "Laser");
    f.surface->current.reset();  // no printer installed: the setting keeps "(no printer)"
    // No printer gives nullopt rather than an empty name, so the caller can tell that there is
    // nothing to replace the setting with.
    EXPECT_EQ(printer::CurrentPrinterName(*f.surface), std::nullopt);
}

}  // namespace
