// The printer writer's line operations: directory blocks with heading and summary, file
// lines, full-path lines, directory-view lines and the find list. Every column is placed
// from the layout; names that do not fit are shortened with "...", every other value is
// drawn as it is, past its column if need be.
#include <algorithm>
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

std::string Indented(int32_t level, std::string_view name) {
    std::string text(static_cast<std::size_t>(std::max(level, 0)) * 3, ' ');
    text += Printable(name);
    return text;
}

}  // namespace

void PrinterWriter::RightAligned(double right, std::string_view text) {
    At(right - surface_->TextWidth(text));
    surface_->PrintText(text);
}

listing::Flow PrinterWriter::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                   std::span<const int32_t> order, std::string_view summary) {
    if (!Drawing()) return listing::FlowOf(status());
    const auto record = [&](int32_t i) -> const listing::FileRecord* {
        return i >= 0 && static_cast<std::size_t>(i) < files.size() ? &files[static_cast<std::size_t>(i)] : nullptr;
    };
    if (ctx_.settings.Format == settings::kFullPathList) {
        const std::string directory = text::AddBackslash(Printable(path));
        const double width = WholeUnits(layout_.NameWidth);
        for (const int32_t i : order) {
            const listing::FileRecord* r = record(i);
            if (r == nullptr) continue;
            EnsureRoomForLine();
            if (!Drawing()) return listing::FlowOf(status());
            At(LeftX());
            surface_->PrintLine(text::ShortenPath(directory + Printable(r->Name), width, *surface_));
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
    EnsureRoomForDirectory();
    if (!Drawing()) return;
    const settings::Settings& s = ctx_.settings;
    const lang::MessageTable& m = ctx_.messages;
    const float left = LeftX();
    surface_->PrintLine();

    (void)surface_->SetFontBold(true);
    At(left);
    // Limited between the margins without adding the strips back: a little narrower than
    // the columns.
    const double limit = WholeUnits(surface_->PrintableWidth() - s.MarginLeft - s.MarginRight);
    std::string heading = m[Msg::DirectoryPathHeading];
    heading += ' ';
    heading += Printable(path);
    surface_->PrintLine(text::ShortenPath(heading, limit, *surface_));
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
    if (!Drawing()) return;
    const settings::Settings& s = ctx_.settings;
    const float left = LeftX();
    for (const output::FileViewColumn& column : output::kFileViewColumns) {
        if (!output::Shown(s, column)) continue;
        const float x = left + FileColumnX(layout_, column.shown);
        if (column.shown == settings::kColName) {
            At(x);
            const int32_t level = s.Format == settings::kTreeStyle ? record.Level : 0;
            surface_->PrintText(FitText(Indented(level, record.Name), layout_.NameWidth, *surface_));
        } else if (column.fit == output::TextFit::RightAlign) {
            RightAligned(x, Printable(output::ValueOf(column, record)));
        } else {
            At(x);
            surface_->PrintText(Printable(output::ValueOf(column, record)));
        }
    }
    surface_->PrintLine();
    EnsureRoomForLine();
}

listing::Flow PrinterWriter::PrintDirectoryHeader(std::string_view path) {
    WriteDirectoryHeader(path);
    return listing::FlowOf(status());
}

listing::Flow PrinterWriter::PrintFileLine(std::string_view /*path*/, const listing::FileRecord& record) {
    WriteFileLine(record);
    return listing::FlowOf(status());
}

void PrinterWriter::PrintDirectorySummary(std::string_view summary) {
    if (!Drawing()) return;
    surface_->PrintLine();
    At(LeftX() + SummaryIndent(ctx_.settings.Inches));
    surface_->PrintLine(Printable(summary));
    surface_->PrintLine();
}

listing::Flow PrinterWriter::PrintDirectoryLine(const listing::DirRecord& r) {
    if (!Drawing()) return listing::FlowOf(status());
    const settings::Settings& s = ctx_.settings;
    const float left = LeftX();

    At(left);
    if (r.Level != 0) {
        surface_->PrintText(FitText(Indented(r.Level, r.Name), layout_.NameWidth, *surface_));
    } else {  // the start directory: its whole path
        surface_->PrintText(text::ShortenPath(Printable(r.Name), WholeUnits(layout_.NameWidth), *surface_));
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

listing::Flow PrinterWriter::PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) {
    if (!Drawing()) return listing::FlowOf(status());
    const lang::MessageTable& m = ctx_.messages;
    const float left = LeftX();

    (void)surface_->SetFontBold(true);
    At(left);
    surface_->PrintLine(Printable(title));
    (void)surface_->SetFontBold(false);
    surface_->PrintLine();

    At(left);
    surface_->PrintText(m[Msg::ColumnName]);
    At(left + layout_.FolderX);
    surface_->PrintText(m[Msg::HeadingFolder]);
    At(left + layout_.SizeRight - surface_->TextWidth(m[Msg::HeadingSize] + "   "));
    surface_->PrintText(m[Msg::HeadingSize]);
    At(left + layout_.DateX);
    surface_->PrintLine(m[Msg::ColumnDateTime]);
    surface_->PrintLine();

    for (const listing::FindRecord& row : rows) {
        if (!Drawing()) return listing::FlowOf(status());
        At(left);
        surface_->PrintText(FitText(Printable(row.Name), layout_.NameWidth, *surface_));
        At(left + layout_.FolderX);
        surface_->PrintText(FitText(Printable(row.Folder), layout_.FolderWidth, *surface_));
        RightAligned(left + layout_.SizeRight, Printable(row.SizeText));
        At(left + layout_.DateX);
        surface_->PrintLine(Printable(row.DateText));
        EnsureRoomForLine();
        if (ctx_.run.CancelRequested.load()) break;  // stop after the current row
    }
    return listing::FlowOf(status());
}

}  // namespace kartolin::printer
