/*
 * Works out where printed columns lie and how much of the sheet is usable. PreparePrinter selects
 * the printer and measures the strips it cannot reach. TextAreaWidth then takes the margins, less
 * those strips, off the printable width, and LayoutColumns divides the result among the columns of
 * the chosen format. All results go into one PrintLayout, so the strips must be known before the
 * width is computed. Between the two steps the caller has to set the scale to inches or
 * millimetres and choose the body font, because the later measurements use both.
 */
#include "printer/PrintLayout.h"

#include <string>

namespace kartolin::printer {

namespace {

using settings::Settings;

bool Shown(const Settings& s, settings::FileColumn c) { return s.FShow[c]; }
bool Shown(const Settings& s, settings::DirColumn c) { return s.TShow[c]; }

// Works from the right edge leftwards; a hidden column takes no room and passes its edge on. With
// area 180 and widths of 10 for attributes, 30 for the date, 2 for a gap and 40 for the sample,
// the edges are 170, 140, 138 and 98, which leaves 96 for the name.
void LayoutFileView(const Settings& s, const text::TextMeasure& tw, double area, PrintLayout& l) {
    using namespace settings;
    const double attrX = Shown(s, kColAttributes) ? area - tw.Width("darsh") : area;
    const double dateX = Shown(s, kColDateTime) ? attrX - tw.Width("00/00/0000 00:00  ") : attrX;
    const double sizeRight = Shown(s, kColSize) ? dateX - tw.Width("  ") : dateX;
    // Short name and size are measured as one string, so the short name starts where that block
    // begins and the size ends at sizeRight.
    std::string sample;
    if (Shown(s, kColShortName)) sample = "XXXXXXXX.XXX  ";
    if (Shown(s, kColSize)) sample += "0.000 kb";
    const double shortNameX = sizeRight - tw.Width(sample);
    l.AttrX = static_cast<float>(attrX);
    l.DateX = static_cast<float>(dateX);
    l.SizeRight = static_cast<float>(sizeRight);
    l.ShortNameX = static_cast<float>(shortNameX);
    l.NameWidth = static_cast<float>(shortNameX - tw.Width("  "));
}

// Holds right edges: each one is the edge to its right less the width of the column there, if
// shown. With area 180, sizes 20 wide and counts 15 wide, the edges are 180, 160, 145 and 125, and
// the name gets 110.
void LayoutDirectoryView(const Settings& s, const text::TextMeasure& tw, double area, PrintLayout& l) {
    using namespace settings;
    const double totalSizeRight = area;
    const double totalFilesRight = Shown(s, kColTotalSize) ? totalSizeRight - tw.Width("  0.000 kb") : totalSizeRight;
    const double sizeRight = Shown(s, kColTotalFiles) ? totalFilesRight - tw.Width("  000.000") : totalFilesRight;
    const double filesRight = Shown(s, kColDirSize) ? sizeRight - tw.Width("  0.000 kb") : sizeRight;
    const double nameWidth = Shown(s, kColFiles) ? filesRight - tw.Width("  000.000") : filesRight;
    l.TotalSizeRight = static_cast<float>(totalSizeRight);
    l.TotalFilesRight = static_cast<float>(totalFilesRight);
    l.SizeRight = static_cast<float>(sizeRight);
    l.FilesRight = static_cast<float>(filesRight);
    l.NameWidth = static_cast<float>(nameWidth);
}

void LayoutImportedList(const text::TextMeasure& tw, double area, PrintLayout& l) {
    const double dateX = area - tw.Width("00/00/0000 00:00");
    const double sizeRight = dateX - tw.Width("  ");
    const double sizeLeft = sizeRight - tw.Width("    00.000 kb");
    // The name gets one third of the space left of the size, the folder two thirds. The folder
    // starts one gap later, so it runs two spaces into the four blanks that lead the size sample.
    const double nameWidth = sizeLeft / 3;
    l.DateX = static_cast<float>(dateX);
    l.SizeRight = static_cast<float>(sizeRight);
    l.NameWidth = static_cast<float>(nameWidth);
    l.FolderX = static_cast<float>(nameWidth + tw.Width("  "));
    l.FolderWidth = static_cast<float>(2 * nameWidth);
}

}  // namespace

// Twips in the unit of the margins: 1440 to the inch, and 1440 / 25.4, about 56.7, to the
// millimetre.
double TwipsPerUnit(bool inches) { return inches ? 1440.0 : 56.7; }

// Selection comes first because the settings and the sheet measured below belong to the selected
// printer. Leaves the surface in device pixels, so the caller must set its own scale afterwards.
void PreparePrinter(const Settings& settings, PageSurface& surface, PrintLayout& layout) {
    const auto printers = surface.InstalledPrinters();
    if (!printers.ok()) return;
    // Every entry with the name is selected: with two equal names the last one wins.
    for (std::size_t i = 0; i < printers->size(); ++i) {
        if ((*printers)[i] == settings.PrinterName) (void)surface.SelectPrinter(i);
    }

    // From here a refused setting leaves the printer's own value and the next step runs.
    (void)surface.SetScale(SurfaceScale::kDevicePixels);
    (void)surface.SetOrientation(settings.Portrait ? kPortrait : kLandscape);
    (void)surface.SetPaperBin(settings.PrinterPaperBin);

    // Without the device's sheet the strips cannot be told; they keep their last values
    // rather than turning into nonsense from a missing sheet size.
    const auto caps = surface.DeviceCapabilities();
    // The sheet is given in pixels, so the subtractions below hold only if the surface really took
    // the pixel scale.
    if (!caps.ok() || surface.Scale() != SurfaceScale::kDevicePixels) return;
    const double left = caps->physicalOffsetX;
    const double top = caps->physicalOffsetY;
    // What remains of the sheet after the left strip and the printable width: 4960 - 100 - 4760
    // gives 100 pixels. At 2.4 twips per pixel that is 240 twips, or about 4.2 mm.
    const double right = (caps->physicalWidth - left) - surface.PrintableWidth();
    const double bottom = (caps->physicalHeight - top) - surface.PrintableHeight();
    const double unit = TwipsPerUnit(settings.Inches);
    layout.OffsetLeft = static_cast<float>(left * surface.TwipsPerPixelX() / unit);
    layout.OffsetRight = static_cast<float>(right * surface.TwipsPerPixelX() / unit);
    layout.OffsetTop = static_cast<float>(top * surface.TwipsPerPixelY() / unit);
    layout.OffsetBottom = static_cast<float>(bottom * surface.TwipsPerPixelY() / unit);
}

// Margins count from the sheet's edge but positions from the printable area, so the strip is taken
// off each margin. A printable width of 200 with margins of 20 and strips of 5 gives 170.
// Oversized margins can make the result negative.
double TextAreaWidth(const Settings& settings, const PageSurface& surface, const PrintLayout& layout) {
    return surface.PrintableWidth() - (settings.MarginLeft - layout.OffsetLeft) -
           (settings.MarginRight - layout.OffsetRight);
}

bool MarginsLeaveRoom(const Settings& settings, const PageSurface& surface, const PrintLayout& layout) {
    const double width = TextAreaWidth(settings, surface, layout);
    const double height = surface.PrintableHeight() - (settings.MarginTop - layout.OffsetTop) -
                          (settings.MarginBottom - layout.OffsetBottom);
    // The minimum is counted in characters and lines of the current font, so it holds in either
    // unit, but the font must be set before the call.
    return width >= kMinimumAreaCharacters * surface.TextWidth("0") &&
           height >= kMinimumAreaLines * surface.TextHeight("W");
}

// Writes just the fields of the chosen format; the others keep their earlier values. Column widths
// come from sample texts in the current font, so a change of font or scale calls for a new layout.
void LayoutColumns(const Settings& settings, const text::TextMeasure& measure, double textAreaWidth,
                   PrintLayout& layout) {
    layout.AreaWidth = static_cast<float>(textAreaWidth);
    switch (settings.Format) {
        case settings::kDirectoryView: LayoutDirectoryView(settings, measure, textAreaWidth, layout); break;
        case settings::kFullPathList: layout.NameWidth = static_cast<float>(textAreaWidth); break;
        case settings::kFindWindowList:
        case settings::kListFile: LayoutImportedList(measure, textAreaWidth, layout); break;
        default:  // 0, 1, 2 and any value not listed
            LayoutFileView(settings, measure, textAreaWidth, layout);
            break;
    }
}

}  // namespace kartolin::printer
