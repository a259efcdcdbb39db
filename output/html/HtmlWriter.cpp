#include "output/html/HtmlWriter.h"

#include <array>
#include <utility>

#include "output/BlockFormatting.h"
#include "output/Fields.h"
#include "output/Totals.h"
#include "text/FileRoutines.h"
#include "text/SizeText.h"

namespace kartolin::output {

namespace {

// Headings of the file-view columns (FShow order) and the directory-view columns (TShow order).
constexpr std::array<int, 5> kFileHeadings{32, 33, 134, 35, 125};
constexpr std::array<int, 4> kDirHeadings{121, 122, 123, 124};

bool IsDirectoryEntry(const listing::FileRecord& record) {
    return record.AttrText.find('d') != std::string::npos;
}

}  // namespace

HtmlWriter::HtmlWriter(listing::RunContext& ctx, DiskQuery diskQuery)
    : ctx_(ctx), diskQuery_(std::move(diskQuery)) {
    if (!diskQuery_) diskQuery_ = [](const std::string& path) { return platform::FreeSpace(path); };
}

void HtmlWriter::BeginDocument() {
    out_.Open(ctx_.sink);
    if (!out_.open()) return;
    const settings::Settings& s = ctx_.settings;
    const lang::MessageTable& m = ctx_.messages;
    const std::string title = output::ExpandHeaderFields(ctx_, true);

    out_.Markup("<html><head><meta charset=\"utf-8\"><title>").EndLine();
    out_.Text(title).EndLine();
    out_.Markup("</title></head><body>").EndLine();
    out_.Markup("<font face=\"").Attribute(s.FontName).Markup("\">").EndLine();
    if (s.Format != settings::kFullPathList) out_.Markup("<h3>").Text(title).Markup("</h3>").EndLine();
    if (s.Format == settings::kDirectoryView) {
        out_.Markup("<table cellpadding=3><tr><th>").Text(m[120]);
        for (std::size_t c = 0; c < kDirHeadings.size(); ++c) {
            if (s.TShow[c]) out_.Markup("<th>").Text(m[kDirHeadings[c]]);
        }
        out_.Markup("</tr>").EndLine();
    }
}

void HtmlWriter::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                std::span<const int32_t> order, std::string_view summary) {
    if (!out_.open()) return;
    const auto valid = [&](int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < files.size(); };
    if (ctx_.settings.Format == settings::kFullPathList) {
        const std::string prefix = text::AddBackslash(path);
        for (const int32_t i : order) {
            if (!valid(i)) continue;
            out_.Text(prefix).Text(files[static_cast<std::size_t>(i)].Name).Markup("<br>").EndLine();
        }
        return;
    }
    PrintDirectoryHeader(path);
    for (const int32_t i : order) {
        if (valid(i)) PrintFileLine(path, files[static_cast<std::size_t>(i)]);
    }
    // The two rows stand after the table's end: that is the layout of the listing.
    out_.Markup("</table>").EndLine();
    out_.Markup("<tr><td>&nbsp;</tr>").EndLine();
    out_.Markup("<tr><td>&nbsp;&nbsp;&nbsp;<td>").Text(summary).Markup("</tr></table><br>").EndLine();
}

void HtmlWriter::PrintDirectoryHeader(std::string_view path) {
    if (!out_.open()) return;
    const settings::Settings& s = ctx_.settings;
    const lang::MessageTable& m = ctx_.messages;
    out_.Markup("<a name='").Attribute(HtmlAnchorName(path, "")).Markup("'/>").EndLine();
    out_.Markup("<h4>").Text(m[126]).Markup(" ").Text(path).Markup("</h4>").EndLine();
    out_.Markup("<table cellpadding=3><tr>");
    for (std::size_t c = 0; c < kFileHeadings.size(); ++c) {
        if (s.FShow[c]) out_.Markup("<th>").Text(m[kFileHeadings[c]]);
    }
    out_.Markup("</tr>").EndLine();
}

void HtmlWriter::PrintFileLine(std::string_view path, const listing::FileRecord& record) {
    if (!out_.open()) return;
    const settings::Settings& s = ctx_.settings;
    out_.Markup("<tr>");
    if (s.FShow[settings::kColName]) {
        out_.Markup("<td>");
        // Only with subdirectories included does each subdirectory get a table to link to.
        const bool link = s.Format == settings::kIncludeSubdirectories && IsDirectoryEntry(record);
        if (link) out_.Markup("<a href='#").Attribute(HtmlAnchorName(path, record.Name)).Markup("'>").EndLine();
        if (s.Format == settings::kTreeStyle) out_.Indent(record.Level);
        out_.Text(record.Name);
        if (link) out_.Markup("</a>").EndLine();
    }
    if (s.FShow[settings::kColShortName]) out_.Markup("<td>").Text(record.ShortName);
    if (s.FShow[settings::kColSize]) out_.Markup("<td>").Text(record.SizeText);
    if (s.FShow[settings::kColDateTime]) out_.Markup("<td>").Text(record.DateText);
    if (s.FShow[settings::kColAttributes]) out_.Markup("<td>").Text(record.AttrText);
    out_.Markup("</tr>").EndLine();
}

std::unique_ptr<listing::BlockFormatter> HtmlWriter::MakeBlockFormatter() {
    return out_.open() ? MakeWriterFormatter<HtmlWriter>(ctx_) : nullptr;
}

void HtmlWriter::PrintFormattedDirectory(std::string_view, std::size_t, std::string_view text) { out_.Lines(text); }

void HtmlWriter::PrintFormattedLine(std::string_view text) { out_.Lines(text); }

void HtmlWriter::PrintDirectoryLine(int32_t index) {
    if (!out_.open()) return;
    const auto& list = ctx_.lists.DirList;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    const listing::DirRecord& dir = list[static_cast<std::size_t>(index)];
    const settings::Settings& s = ctx_.settings;
    out_.Markup("<tr><td>").Indent(dir.Level).Text(dir.Name);
    if (s.TShow[settings::kColFiles]) {
        out_.Markup("<td>").Text(text::FormatGrouped(dir.Files, ctx_.locale));
    }
    if (s.TShow[settings::kColDirSize]) {
        out_.Markup("<td>").Text(text::FormatSize(dir.Bytes, lang::SizeUnits(ctx_.messages), ctx_.locale));
    }
    if (s.TShow[settings::kColTotalFiles]) {
        out_.Markup("<td>").Text(text::FormatGrouped(dir.SubtreeFiles, ctx_.locale));
    }
    if (s.TShow[settings::kColTotalSize]) {
        out_.Markup("<td>").Text(text::FormatSize(dir.SubtreeBytes, lang::SizeUnits(ctx_.messages), ctx_.locale));
    }
    out_.Markup("</tr>").EndLine();
}

void HtmlWriter::EndDocument() {
    if (!out_.open()) return;
    const int32_t format = ctx_.settings.Format;
    if (format == settings::kTreeStyle || format == settings::kDirectoryView) {
        out_.Markup("</table><br>").EndLine();
    }
    if (format >= settings::kIncludeSubdirectories && format <= settings::kDirectoryView) {
        out_.Text(output::TotalsLine(ctx_)).Markup("<br>").EndLine();
    }
    if (format >= settings::kNoSubdirectories && format <= settings::kDirectoryView) {
        const std::string root = text::AddBackslash(ctx_.settings.Path);
        out_.Text(output::FreeSpaceText(ctx_, diskQuery_(root))).Markup("<br>").EndLine();
    }
    out_.Close();  // the body and html elements stay open, as browsers accept
}

void HtmlWriter::AbortDocument() { out_.Close(); }

void HtmlWriter::PrintFindList() {
    if (!out_.open()) return;
    const lang::MessageTable& m = ctx_.messages;
    out_.Markup("<h4>").Text(ctx_.lists.FindTitle).Markup("</h4>").EndLine();
    out_.Markup("<table cellpadding=3><tr>").EndLine();
    out_.Markup("<th>").Text(m[32]).EndLine();
    out_.Markup("<th>").Text(m[137]).EndLine();
    out_.Markup("<th>").Text(m[134]).EndLine();
    out_.Markup("<th>").Text(m[35]).Markup("</tr>").EndLine();
    out_.EndLine();
    for (const listing::FindRecord& row : ctx_.lists.FindList) {
        out_.Markup("<tr><td>").Text(row.Name).EndLine();
        out_.Markup("<td>").Text(row.Folder).EndLine();
        out_.Markup("<td>").Text(row.SizeText).EndLine();
        out_.Markup("<td>").Text(row.DateText).Markup("</tr>").EndLine();
        if (ctx_.run.CancelRequested.load()) return;  // a cancelled list stays without its table end
    }
    out_.Markup("</table>").EndLine();
}

}  // namespace kartolin::output
