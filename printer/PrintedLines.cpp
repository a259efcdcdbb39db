// The printer writer's line operations: directory blocks with heading and summary, file
// lines, full-path lines, directory-view lines and the find list. Every column is placed
// from the layout; names, MS-DOS names and paths that do not fit are shortened with "...",
// other values cut at their end, so that nothing reaches the next column or the margin.
#include <algorithm>
#include <array>
#include <string>

#include "output/Columns.h"
#include "printer/FitText.h"
#include "printer/PrinterWriter.h"
#include "text/FileRoutines.h"
#include "text/Names.h"
#include "text/SizeText.h"
#include "lang/Msg.h"

namespace kartolin::printer {

using lang::Msg;

namespace {

// Three spaces for a level, so level 2 puts six before the name. A negative level counts as 0, and
// this is settled before the cast, which would turn it into a huge length.
std::string Indented(int32_t level, std::string_view name) {
    std::string text(static_cast<std::size_t>(std::max(level, 0)) * 3, ' ');
    text += Printable(name);
    return text;
}

}  // namespace

// Works leftwards from the edge: with right at 100 and text 12 wide, printing starts at 88. The
// width is that of the current font, so the font must be set before the call.
void PrinterWriter::RightAligned(double right, std::string_view text) {
    At(right - surface_->TextWidth(text));
    surface_->PrintText(text);
}

// Entries of order are indices into files and give the printing sequence; one outside files is
// passed over. The full-path list writes bare lines without header or summary, while the other
// styles go through the same helpers as the line-by-line calls.
listing::Flow PrinterWriter::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                            std::span<const int32_t> order, std::string_view summary) {
    if (!Drawing()) return listing::FlowOf(status());
    const auto record = [&](int32_t i) -> const listing::FileRecord* {
        return i >= 0 && static_cast<std::size_t>(i) < files.size() ? &files[static_cast<std::size_t>(i)] : nullptr;
    };
    if (ctx_.settings.Format == settings::kFullPathList) {
        const std::string directory = text::AddBackslash(Printable(path));
        for (const int32_t i : order) {
            const listing::FileRecord* r = record(i);
            if (r == nullptr) continue;
            // The check comes before the line here, and the break right after it, so a line that
            // no longer fits moves to the new page.
            EnsureRoomForLine();
            BreakIfPending();
            if (!Drawing()) return listing::FlowOf(status());
            At(LeftX());
            surface_->PrintLine(FitPath(directory + Printable(r->Name), layout_.NameWidth, *surface_, Millimetre()));
        }
        return listing::FlowOf(status());
    }
    WriteDirectoryHeader(path);
    for (const int32_t i : order) {
        if (const listing::FileRecord* r = record(i)) WriteFileLine(*r);
    }
    PrintDirectorySummary(summary);
    return listing::FlowOf(status());
}

void PrinterWriter::WriteDirectoryHeader(std::string_view path) {
    // Marks the page full when the block's opening does not fit; the next call then breaks it
    // before the heading is drawn.
    EnsureRoomForDirectory();
    BreakIfPending();
    if (!Drawing()) return;
    const settings::Settings& s = ctx_.settings;
    const lang::MessageTable& m = ctx_.messages;
    const float left = LeftX();
    surface_->PrintLine();

    (void)surface_->SetFontBold(true);
    At(left);
    // Limited between the margins without adding the strips back: a little narrower than
    // the columns.
    const double limit = surface_->PrintableWidth() - s.MarginLeft - s.MarginRight;
    std::string heading = m[Msg::DirectoryPathHeading];
    heading += ' ';
    heading += Printable(path);
    surface_->PrintLine(FitPath(heading, limit, *surface_, Millimetre()));
    (void)surface_->SetFontBold(false);
    surface_->PrintLine();

    for (const output::FileViewColumn& column : output::kFileViewColumns) {
        if (!output::Shown(s, column)) continue;
        const std::string& heading = m[column.heading];
        const float x = left + FileColumnX(layout_, column.shown);
        if (column.fit == output::TextFit::RightAlign) {
            // Ends three space widths short of the right edge where the values end.
            At(x - surface_->TextWidth(heading + "   "));
        } else {
            At(x);
        }
        surface_->PrintText(heading);
    }
    surface_->PrintLine();
    surface_->PrintLine();
}

void PrinterWriter::WriteFileLine(const listing::FileRecord& record) {
    BreakIfPending();
    if (!Drawing()) return;
    const settings::Settings& s = ctx_.settings;
    const double left = LeftX();
    const double step = Millimetre();

    // Where each shown value starts (a right-aligned one as wide as it is, so a size wider
    // than its sample reaches further left); every value ends at least a space before the
    // next one starts, the last at the right margin.
    struct Cell {
        const output::FileViewColumn* column = nullptr;
        std::string text;
        double x = 0;
    };
    // Has a slot for each possible column. The first count of them are filled, in table order,
    // which the end calculation below takes to be left to right.
    std::array<Cell, output::kFileViewColumns.size()> cells{};
    std::size_t count = 0;
    for (const output::FileViewColumn& column : output::kFileViewColumns) {
        if (!output::Shown(s, column)) continue;
        const double x = FileColumnX(layout_, column.shown);
        if (column.shown == settings::kColName) {
            // Indents in the tree style alone; elsewhere Level is ignored, whatever it holds.
            const int32_t level = s.Format == settings::kTreeStyle ? record.Level : 0;
            cells[count++] = {&column, Indented(level, record.Name), x};
        } else {
            std::string text = Printable(output::ValueOf(column, record));
            const double start = column.fit == output::TextFit::RightAlign ? x - surface_->TextWidth(text) : x;
            cells[count++] = {&column, std::move(text), start};
        }
    }
    const double gap = surface_->TextWidth(" ");
    for (std::size_t i = 0; i < count; ++i) {
        const Cell& cell = cells[i];
        // Suppose the size column's right edge is 100, this size is 12 wide and a space is 1: the
        // size starts at 88 and the value before it must end by 87. The last value has no
        // neighbour and may run to the area width.
        const double end = i + 1 < count ? cells[i + 1].x - gap : layout_.AreaWidth;
        At(left + cell.x);
        if (cell.column->shown == settings::kColName) {
            // The smaller bound wins: with a name width of 90 and an end of 87, the name gets 87.
            // The name's own offset is 0, so end serves as a width without subtraction.
            surface_->PrintText(FitInside(cell.text, std::min<double>(layout_.NameWidth, end), *surface_, step));
        } else if (cell.column->shown == settings::kColShortName) {
            surface_->PrintText(FitInside(cell.text, end - cell.x, *surface_, step));
        } else if (cell.column->fit == output::TextFit::RightAlign) {
            surface_->PrintText(cell.text);  // the value on its left gives way
        } else {
            surface_->PrintText(ShrinkToWidth(cell.text, end - cell.x, *surface_));
        }
    }
    surface_->PrintLine();
    // Looks ahead for the next line and merely marks a full page. If nothing more is drawn, the
    // mark starts no page.
    EnsureRoomForLine();
}

// Together with PrintFileLine and PrintDirectorySummary this yields the block of PrintDirectory
// piece by piece; failures show in the returned flow.
listing::Flow PrinterWriter::PrintDirectoryHeader(std::string_view path) {
    WriteDirectoryHeader(path);
    return listing::FlowOf(status());
}

listing::Flow PrinterWriter::PrintFileLine(std::string_view /*path*/, const listing::FileRecord& record) {
    WriteFileLine(record);
    return listing::FlowOf(status());
}

// Makes no room check of its own and relies on the mark left by an earlier one. The indent is
// taken off the width too, so with an area of 170 mm and an indent of 20 the text gets 150.
void PrinterWriter::PrintDirectorySummary(std::string_view summary) {
    BreakIfPending();
    if (!Drawing()) return;
    surface_->PrintLine();
    const float indent = SummaryIndent(ctx_.settings.Inches);
    At(LeftX() + indent);
    surface_->PrintLine(ShrinkToWidth(Printable(summary), layout_.AreaWidth - indent, *surface_));
    surface_->PrintLine();
}

listing::Flow PrinterWriter::PrintDirectoryLine(const listing::DirRecord& r) {
    BreakIfPending();
    if (!Drawing()) return listing::FlowOf(status());
    const settings::Settings& s = ctx_.settings;
    const float left = LeftX();

    At(left);
    if (r.Level != 0) {
        surface_->PrintText(FitText(Indented(r.Level, r.Name), layout_.NameWidth, *surface_, Millimetre()));
    } else {  // the start directory: its whole path
        surface_->PrintText(FitPath(Printable(r.Name), layout_.NameWidth, *surface_, Millimetre()));
    }
    for (const output::DirViewColumn& column : output::kDirViewColumns) {
        if (output::Shown(s, column)) {
            RightAligned(left + DirColumnRight(layout_, column.shown), output::ValueText(column, r, ctx_));
        }
    }
    surface_->PrintLine();
    EnsureRoomForLine();
    return listing::FlowOf(status());
}

// The title and heading row are printed once, ahead of the rows; a new page started among the rows
// does not get them again from here.
listing::Flow PrinterWriter::PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) {
    if (!Drawing()) return listing::FlowOf(status());
    const lang::MessageTable& m = ctx_.messages;
    const float left = LeftX();

    BreakIfPending();
    if (!Drawing()) return listing::FlowOf(status());
    (void)surface_->SetFontBold(true);
    At(left);
    surface_->PrintLine(ShrinkToWidth(Printable(title), layout_.AreaWidth, *surface_));
    (void)surface_->SetFontBold(false);
    surface_->PrintLine();

    At(left);
    surface_->PrintText(m[Msg::ColumnName]);
    At(left + layout_.FolderX);
    surface_->PrintText(m[Msg::HeadingFolder]);
    // With the size edge at 100, a heading 8 wide and spaces 1 wide, the heading starts at 89 and
    // ends at 97, three spaces short of where the values end.
    At(left + layout_.SizeRight - surface_->TextWidth(m[Msg::HeadingSize] + "   "));
    surface_->PrintText(m[Msg::HeadingSize]);
    At(left + layout_.DateX);
    surface_->PrintLine(m[Msg::ColumnDateTime]);
    surface_->PrintLine();

    for (const listing::FindRecord& row : rows) {
        // Acts on the mark left by the row before, so a page change falls between two rows.
        BreakIfPending();
        if (!Drawing()) return listing::FlowOf(status());
        At(left);
        surface_->PrintText(FitText(Printable(row.Name), layout_.NameWidth, *surface_, Millimetre()));
        At(left + layout_.FolderX);
        surface_->PrintText(FitText(Printable(row.Folder), layout_.FolderWidth, *surface_, Millimetre()));
        RightAligned(left + layout_.SizeRight, Printable(row.SizeText));
        At(left + layout_.DateX);
        surface_->PrintLine(Printable(row.DateText));
        EnsureRoomForLine();
        // Read after a row is complete, so a cancelled list ends on a whole line; the flow
        // returned still comes from status() alone.
        if (ctx_.run.CancelRequested.load()) break;  // stop after the current row
    }
    return listing::FlowOf(status());
}

}  // namespace kartolin::printer
