#include "output/xml/XmlWriter.h"

#include <array>

#include "output/BlockFormatting.h"
#include "output/Fields.h"
#include "platform/Time.h"
#include "text/DateText.h"
#include "text/FileRoutines.h"
#include "text/SizeText.h"

namespace kartolin::output {

namespace {

// The name of each listing style (Format 0..6).
constexpr std::array<int, 7> kFormatNames{24, 25, 26, 27, 28, 135, 144};

bool IsDirectoryEntry(const listing::FileRecord& record) {
    return record.AttrText.find('d') != std::string::npos;
}

}  // namespace

XmlWriter::XmlWriter(listing::RunContext& ctx) : ctx_(ctx) {}

void XmlWriter::BeginDocument() {
    openDirs_ = 0;
    out_.Open(ctx_.sink);
    if (!out_.open()) return;
    const settings::Settings& s = ctx_.settings;
    const int64_t now = ctx_.now ? ctx_.now() : platform::NowSeconds();
    const platform::LocalDateTime local = platform::ToLocalTime(now);

    out_.Markup("<xml><generator>Kartolin 4.0</generator><options><format>").EndLine();
    if (s.Format >= 0 && static_cast<std::size_t>(s.Format) < kFormatNames.size()) {
        out_.Text(ctx_.messages[kFormatNames[static_cast<std::size_t>(s.Format)]]).EndLine();
    }
    out_.Markup("</format><filter>").EndLine();
    out_.Text(output::FilterDescription(s, ctx_.messages, ctx_.locale)).EndLine();
    out_.Markup("</filter><date>").EndLine();
    out_.Text(text::FormatDate(ctx_.run.DateFormatString, local, ctx_.locale)).EndLine();
    out_.Markup("</date><time>").EndLine();
    out_.Text(text::FormatDate("hh:nn", local, ctx_.locale)).EndLine();
    out_.Markup("</time></options>").EndLine();
}

void XmlWriter::PrintDirectoryHeader(std::string_view path) {
    if (!out_.open()) return;
    out_.Markup("<directory><name>").Text(path).Markup("</name>").EndLine();
}

void XmlWriter::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                               std::span<const int32_t> order, std::string_view summary) {
    if (!out_.open()) return;
    const auto valid = [&](int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < files.size(); };
    if (ctx_.settings.Format == settings::kFullPathList) {
        const std::string prefix = text::AddBackslash(path);
        out_.Markup("<directory><name>").Text(path).Markup("</name>").EndLine();
        for (const int32_t i : order) {
            if (!valid(i)) continue;
            out_.Markup("<file><fullpath>").Text(prefix).Text(files[static_cast<std::size_t>(i)].Name);
            out_.Markup("</fullpath></file>").EndLine();
        }
        out_.Markup("</directory>").EndLine();
        return;
    }
    PrintDirectoryHeader(path);
    for (const int32_t i : order) {
        if (valid(i)) PrintFileLine(path, files[static_cast<std::size_t>(i)]);
    }
    out_.Markup("<summary>").Text(summary).Markup("</summary></directory>").EndLine();
}

std::unique_ptr<listing::BlockFormatter> XmlWriter::MakeBlockFormatter() {
    // A tree-list line closes the directory elements above it: it depends on the lines
    // before it, so the tree style is formatted here.
    if (ctx_.settings.Format == settings::kTreeStyle) return nullptr;
    return out_.open() ? MakeWriterFormatter<XmlWriter>(ctx_) : nullptr;
}

void XmlWriter::PrintFormattedDirectory(std::string_view, std::size_t, std::string_view text) { out_.Lines(text); }

void XmlWriter::PrintFormattedLine(std::string_view text) { out_.Lines(text); }

void XmlWriter::CloseDirectoriesAbove(int32_t level) {
    while (openDirs_ > level) {
        out_.Markup("</directory>").EndLine();
        --openDirs_;
    }
}

void XmlWriter::PrintFileLine(std::string_view /*path*/, const listing::FileRecord& record) {
    if (!out_.open()) return;
    const settings::Settings& s = ctx_.settings;
    const bool tree = s.Format == settings::kTreeStyle;
    if (tree) CloseDirectoriesAbove(record.Level);
    // In the tree style a subdirectory's element stays open around its contents, which
    // follow on the same line.
    const bool opensDirectory = tree && IsDirectoryEntry(record);
    if (opensDirectory) {
        out_.Markup("<directory>");
        ++openDirs_;
    } else {
        out_.Markup("<file>");
    }
    if (s.FShow[settings::kColName]) out_.Markup("<name>").Text(record.Name).Markup("</name>");
    if (s.FShow[settings::kColShortName]) out_.Markup("<dosname>").Text(record.ShortName).Markup("</dosname>");
    if (s.FShow[settings::kColSize]) out_.Markup("<size>").Text(record.SizeText).Markup("</size>");
    if (s.FShow[settings::kColDateTime]) out_.Markup("<date>").Text(record.DateText).Markup("</date>");
    if (s.FShow[settings::kColAttributes]) out_.Markup("<attr>").Text(record.AttrText).Markup("</attr>");
    if (!opensDirectory) out_.Markup("</file>").EndLine();
}

void XmlWriter::PrintDirectoryLine(int32_t index) {
    if (!out_.open()) return;
    const auto& list = ctx_.lists.DirList;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    const listing::DirRecord& dir = list[static_cast<std::size_t>(index)];
    const settings::Settings& s = ctx_.settings;
    CloseDirectoriesAbove(dir.Level);
    out_.Markup("<directory>");
    ++openDirs_;
    out_.Markup("<name>").Text(dir.Name).Markup("</name>");
    if (s.TShow[settings::kColFiles]) {
        out_.Markup("<files>").Text(text::FormatGrouped(dir.Files, ctx_.locale)).Markup("</files>");
    }
    if (s.TShow[settings::kColDirSize]) {
        out_.Markup("<size>").Text(text::FormatSize(dir.Bytes, lang::SizeUnits(ctx_.messages), ctx_.locale)).Markup("</size>");
    }
    if (s.TShow[settings::kColTotalFiles]) {
        out_.Markup("<total_files>").Text(text::FormatGrouped(dir.SubtreeFiles, ctx_.locale));
        out_.Markup("</total_files>");
    }
    if (s.TShow[settings::kColTotalSize]) {
        out_.Markup("<total_size>").Text(text::FormatSize(dir.SubtreeBytes, lang::SizeUnits(ctx_.messages), ctx_.locale));
        out_.Markup("</total_size>");
    }
    out_.EndLine();
}

void XmlWriter::EndDocument() {
    if (!out_.open()) return;
    const int32_t format = ctx_.settings.Format;
    if (format == settings::kTreeStyle || format == settings::kDirectoryView) CloseDirectoriesAbove(0);
    // The root's element of the tree style was opened by PrintDirectoryHeader.
    if (format == settings::kTreeStyle) out_.Markup("</directory>").EndLine();
    out_.Markup("</xml>").EndLine();
    out_.Close();
}

void XmlWriter::AbortDocument() { out_.Close(); }

void XmlWriter::PrintFindList() {
    if (!out_.open()) return;
    for (const listing::FindRecord& row : ctx_.lists.FindList) {
        out_.Markup("<file><name>").Text(row.Name).Markup("</name>").EndLine();
        out_.Markup("<path>").Text(row.Folder).Markup("</path>").EndLine();
        out_.Markup("<size>").Text(row.SizeText).Markup("</size>").EndLine();
        out_.Markup("<date>").Text(row.DateText).Markup("</date></file>").EndLine();
        if (ctx_.run.CancelRequested.load()) return;
    }
}

}  // namespace kartolin::output
