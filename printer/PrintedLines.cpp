// The printer writer's line operations: directory blocks with heading and summary, file
// lines, full-path lines, directory-view lines and the find list. Every column is placed
// from the layout; names that do not fit are shortened with "...", every other value is
// drawn as it is, past its column if need be.
#include <algorithm>
#include <string>

#include "printer/FitText.h"
#include "printer/PrinterWriter.h"
#include "text/FileRoutines.h"
#include "text/Names.h"
#include "text/SizeText.h"

namespace kartolin::printer {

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

void PrinterWriter::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                   std::span<const int32_t> order, std::string_view summary) {
    if (!Drawing()) return;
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
            if (!Drawing()) return;
            At(LeftX());
            surface_->PrintLine(text::ShortenPath(directory + Printable(r->Name), width, *surface_));
        }
        return;
    }
    PrintDirectoryHeader(path);
    for (const int32_t i : order) {
        if (const listing::FileRecord* r = record(i)) PrintFileLine(path, *r);
    }
    PrintDirectorySummary(summary);
}

void PrinterWriter::PrintDirectoryHeader(std::string_view path) {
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
    std::string heading = m[126];
    heading += ' ';
    heading += Printable(path);
    surface_->PrintLine(text::ShortenPath(heading, limit, *surface_));
    (void)surface_->SetFontBold(false);
    surface_->PrintLine();

    if (s.FShow[settings::kColName]) {
        At(left);
        surface_->PrintText(m[32]);
    }
    if (s.FShow[settings::kColShortName]) {
        At(left + layout_.ShortNameX);
        surface_->PrintText(m[33]);
    }
    if (s.FShow[settings::kColSize]) {
        // Ends three space widths short of the right edge where the sizes end.
        At(left + layout_.SizeRight - surface_->TextWidth(m[134] + "   "));
        surface_->PrintText(m[134]);
    }
    if (s.FShow[settings::kColDateTime]) {
        At(left + layout_.DateX);
        surface_->PrintText(m[35]);
    }
    if (s.FShow[settings::kColAttributes]) {
        At(left + layout_.AttrX);
        surface_->PrintText(m[125]);
    }
    surface_->PrintLine();
    surface_->PrintLine();
}

void PrinterWriter::PrintFileLine(std::string_view /*path*/, const listing::FileRecord& record) {
    if (!Drawing()) return;
    const settings::Settings& s = ctx_.settings;
    const float left = LeftX();
    if (s.FShow[settings::kColName]) {
        At(left);
        const int32_t level = s.Format == settings::kTreeStyle ? record.Level : 0;
        surface_->PrintText(FitText(Indented(level, record.Name), layout_.NameWidth, *surface_));
    }
    if (s.FShow[settings::kColShortName]) {
        At(left + layout_.ShortNameX);
        surface_->PrintText(Printable(record.ShortName));
    }
    if (s.FShow[settings::kColSize]) RightAligned(left + layout_.SizeRight, Printable(record.SizeText));
    if (s.FShow[settings::kColDateTime]) {
        At(left + layout_.DateX);
        surface_->PrintText(Printable(record.DateText));
    }
    if (s.FShow[settings::kColAttributes]) {
        At(left + layout_.AttrX);
        surface_->PrintText(Printable(record.AttrText));
    }
    surface_->PrintLine();
    EnsureRoomForLine();
}

void PrinterWriter::PrintDirectorySummary(std::string_view summary) {
    if (!Drawing()) return;
    surface_->PrintLine();
    At(LeftX() + SummaryIndent(ctx_.settings.Inches));
    surface_->PrintLine(Printable(summary));
    surface_->PrintLine();
}

void PrinterWriter::PrintDirectoryLine(int32_t index) {
    if (!Drawing()) return;
    const auto& dirs = ctx_.lists.DirList;
    if (index < 0 || static_cast<std::size_t>(index) >= dirs.size()) return;
    const listing::DirRecord& r = dirs[static_cast<std::size_t>(index)];
    const settings::Settings& s = ctx_.settings;
    const float left = LeftX();

    At(left);
    if (r.Level != 0) {
        surface_->PrintText(FitText(Indented(r.Level, r.Name), layout_.NameWidth, *surface_));
    } else {  // the start directory: its whole path
        surface_->PrintText(text::ShortenPath(Printable(r.Name), WholeUnits(layout_.NameWidth), *surface_));
    }
    if (s.TShow[settings::kColFiles]) {
        RightAligned(left + layout_.FilesRight, text::FormatGrouped(r.Files, ctx_.locale));
    }
    if (s.TShow[settings::kColDirSize]) {
        RightAligned(left + layout_.SizeRight, text::FormatSize(r.Bytes, lang::SizeUnits(ctx_.messages), ctx_.locale));
    }
    if (s.TShow[settings::kColTotalFiles]) {
        RightAligned(left + layout_.TotalFilesRight, text::FormatGrouped(r.SubtreeFiles, ctx_.locale));
    }
    if (s.TShow[settings::kColTotalSize]) {
        RightAligned(left + layout_.TotalSizeRight, text::FormatSize(r.SubtreeBytes, lang::SizeUnits(ctx_.messages), ctx_.locale));
    }
    surface_->PrintLine();
    EnsureRoomForLine();
}

void PrinterWriter::PrintFindList() {
    if (!Drawing()) return;
    const lang::MessageTable& m = ctx_.messages;
    const float left = LeftX();

    (void)surface_->SetFontBold(true);
    At(left);
    surface_->PrintLine(Printable(ctx_.lists.FindTitle));
    (void)surface_->SetFontBold(false);
    surface_->PrintLine();

    At(left);
    surface_->PrintText(m[32]);
    At(left + layout_.FolderX);
    surface_->PrintText(m[137]);
    At(left + layout_.SizeRight - surface_->TextWidth(m[134] + "   "));
    surface_->PrintText(m[134]);
    At(left + layout_.DateX);
    surface_->PrintLine(m[35]);
    surface_->PrintLine();

    for (const listing::FindRecord& row : ctx_.lists.FindList) {
        if (!Drawing()) return;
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
}

}  // namespace kartolin::printer
