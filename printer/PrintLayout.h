// The measured page: the strips of the sheet the printer cannot reach, the body line height
// and where every column of the printed listing stands. Page units throughout: inches with
// the Inches setting, millimetres otherwise. Column fields are offsets from the left
// margin; a column at offset c is drawn at surface x LeftX() + c.
#pragma once

#include "printer/PageSurface.h"
#include "text/TextMeasure.h"
#include "settings/Settings.h"

namespace kartolin::printer {

struct PrintLayout {
    // Unreachable strips along each edge; zero until first measured.
    float OffsetLeft = 0;
    float OffsetRight = 0;
    float OffsetTop = 0;
    float OffsetBottom = 0;

    float LineHeight = 0;  // text height of "W" in the body font
    float AreaWidth = 0;   // the width between the margins
    float NameWidth = 0;   // width of the name (the whole line in the full-path list)
    float ShortNameX = 0;
    float SizeRight = 0;
    float DateX = 0;
    float AttrX = 0;
    float FilesRight = 0;
    float TotalFilesRight = 0;
    float TotalSizeRight = 0;
    float FolderX = 0;
    float FolderWidth = 0;

    // Only the fields of the current listing style are meaningful.
    float LeftX(const settings::Settings& settings) const { return settings.MarginLeft - OffsetLeft; }
};

// Where a file-view column stands, as an offset from the left margin: its left edge, or the
// right edge of the size column, whose values end there.
inline float FileColumnX(const PrintLayout& layout, settings::FileColumn column) {
    switch (column) {
        case settings::kColName: return 0;
        case settings::kColShortName: return layout.ShortNameX;
        case settings::kColSize: return layout.SizeRight;
        case settings::kColDateTime: return layout.DateX;
        case settings::kColAttributes: return layout.AttrX;
    }
    return 0;
}

// The right edge of a directory-view column, where its values end.
inline float DirColumnRight(const PrintLayout& layout, settings::DirColumn column) {
    switch (column) {
        case settings::kColFiles: return layout.FilesRight;
        case settings::kColDirSize: return layout.SizeRight;
        case settings::kColTotalFiles: return layout.TotalFilesRight;
        case settings::kColTotalSize: return layout.TotalSizeRight;
    }
    return 0;
}

// A directory-view heading starts where the column before it ends (the name column's width
// for the first).
inline float DirHeadingX(const PrintLayout& layout, settings::DirColumn column) {
    if (column == settings::kColFiles) return layout.NameWidth;
    return DirColumnRight(layout, static_cast<settings::DirColumn>(column - 1));
}

// Twips per page unit: 1440 per inch, 56.7 per millimetre.
double TwipsPerUnit(bool inches);

// Selects the printer named by PrinterName (the current one stays when no name matches),
// sets device pixels, orientation and paper bin, and measures the four offsets. When the
// printer list cannot be read nothing is done and the offsets keep their values; refused
// settings are skipped.
void PreparePrinter(const settings::Settings& settings, PageSurface& surface, PrintLayout& layout);

// The width between the margins on a surface whose scale is the page unit.
double TextAreaWidth(const settings::Settings& settings, const PageSurface& surface, const PrintLayout& layout);

// The smallest text area a document is started on: so many characters of the body font
// across, so many body lines between the top and bottom margins.
inline constexpr int kMinimumAreaCharacters = 10;
inline constexpr int kMinimumAreaLines = 4;

// Whether the margins leave that area, on a surface whose scale is the page unit and whose
// font is the body font, with the layout's offsets measured.
bool MarginsLeaveRoom(const settings::Settings& settings, const PageSurface& surface, const PrintLayout& layout);

// The column fields of the settings' listing style, measured with `measure` (the body
// font), for a text area `textAreaWidth` wide.
void LayoutColumns(const settings::Settings& settings, const text::TextMeasure& measure, double textAreaWidth,
                   PrintLayout& layout);

}  // namespace kartolin::printer
