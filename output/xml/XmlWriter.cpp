/*
 * Writes a listing as nested elements through out_, which BeginDocument opens on the run's sink
 * together with the root element. Directory, entry and find-list calls then append to it, and
 * EndDocument closes the elements still pending before the output itself. In the tree style and
 * the directory view, openDirs_ ties the calls together: the level of each new entry decides how
 * many directory elements end before it is written. Results go back to the caller as a Flow made
 * from the output's status.
 */
#include "output/xml/XmlWriter.h"

#include <array>
#include <optional>

#include "output/BlockFormatting.h"
#include "output/Columns.h"
#include "output/Fields.h"
#include "platform/Time.h"
#include "text/DateText.h"
#include "text/FileRoutines.h"
#include "text/SizeText.h"
#include "lang/Msg.h"

namespace kartolin::output {

using lang::Msg;

namespace {

// The test reads the attribute text, not attribute bits, so AttrText must be filled in even when
// its column is not shown; without a lower-case d the record counts as a file.
bool IsDirectoryEntry(const listing::FileRecord& record) { return record.AttrText.find('d') != std::string::npos; }

}  // namespace

XmlWriter::XmlWriter(listing::RunContext& ctx) : ctx_(ctx) {}

listing::Flow XmlWriter::BeginDocument() {
    // AbortDocument leaves the count as it was, so each document has to start it again from zero.
    openDirs_ = 0;
    out_.Open(ctx_.sink);
    if (!out_.open()) return listing::FlowOf(status());
    const settings::Settings& s = ctx_.settings;
    // The clock is read once, so the date and the time below belong to the same instant even
    // around midnight.
    const int64_t now = ctx_.now ? ctx_.now() : platform::NowSeconds();
    const platform::LocalDateTime local = platform::ToLocalTime(now);

    out_.Markup("<xml><generator>Kartolin 4.0</generator><options><format>").EndLine();
    // A format without a style name leaves the format element empty.
    if (const std::optional<Msg> name = StyleName(s.Format)) out_.Text(ctx_.messages[*name]).EndLine();
    out_.Markup("</format><filter>").EndLine();
    out_.Text(output::FilterDescription(s, ctx_.messages, ctx_.locale)).EndLine();
    out_.Markup("</filter><date>").EndLine();
    out_.Text(text::FormatDate(ctx_.run.DateFormatString, local, ctx_.locale)).EndLine();
    out_.Markup("</date><time>").EndLine();
    out_.Text(text::FormatDate("hh:nn", local, ctx_.locale)).EndLine();
    out_.Markup("</time></options>").EndLine();
    return listing::FlowOf(status());
}

// Leaves the directory element open and does not count it in openDirs_; EndDirectory or, in the
// tree style, EndDocument writes its end.
void XmlWriter::WriteDirectoryHeader(std::string_view path) {
    if (!out_.open()) return;
    out_.Markup("<directory><name>").Text(path).Markup("</name>").EndLine();
}

listing::Flow XmlWriter::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                        std::span<const int32_t> order, std::string_view summary) {
    if (!out_.open()) return listing::FlowOf(status());
    WriteDirectoryPieces(*this, path, files, order, summary);
    return listing::FlowOf(status());
}

void XmlWriter::StartDirectory(std::string_view path) {
    // Must run before the entries of the directory: WriteDirectoryEntry ignores its path argument
    // and relies on this prefix.
    if (ctx_.settings.Format == settings::kFullPathList) prefix_ = text::AddBackslash(path);
    WriteDirectoryHeader(path);
}

void XmlWriter::WriteDirectoryEntry(std::string_view, const listing::FileRecord& record) {
    if (!out_.open()) return;
    if (ctx_.settings.Format == settings::kFullPathList) {
        out_.Markup("<file><fullpath>").Text(prefix_).Text(record.Name).Markup("</fullpath></file>").EndLine();
    } else {
        WriteFileLine(record);
    }
}

void XmlWriter::EndDirectory(std::string_view summary) {
    if (!out_.open()) return;
    // The full-path list has no summary element, so the summary passed in is dropped.
    if (ctx_.settings.Format == settings::kFullPathList) {
        out_.Markup("</directory>").EndLine();
    } else {
        out_.Markup("<summary>").Text(summary).Markup("</summary></directory>").EndLine();
    }
}

// The name is written unescaped and must already be a valid element name; only the text may hold
// arbitrary characters.
void XmlWriter::Element(std::string_view name, std::string_view text) {
    out_.Markup("<").Markup(name).Markup(">").Text(text).Markup("</").Markup(name).Markup(">");
}

std::unique_ptr<listing::BlockFormatter> XmlWriter::MakeBlockFormatter() {
    // A tree-list line closes the directory elements above it: it depends on the lines
    // before it, so the tree style is formatted here.
    if (ctx_.settings.Format == settings::kTreeStyle) return nullptr;
    return out_.open() ? MakeWriterFormatter<XmlWriter>(ctx_) : nullptr;
}

listing::Flow XmlWriter::PrintFormattedDirectory(std::string_view, std::size_t, std::string_view text) {
    // The text already contains markup, which Text would escape, so it goes through Lines.
    out_.Lines(text);
    return listing::FlowOf(status());
}

listing::Flow XmlWriter::PrintFormattedLine(std::string_view text) {
    out_.Lines(text);
    return listing::FlowOf(status());
}

// Afterwards at most `level` counted elements are open. With three open and level 1, two are
// closed; a level of three or more closes none.
void XmlWriter::CloseDirectoriesAbove(int32_t level) {
    while (openDirs_ > level) {
        out_.Markup("</directory>").EndLine();
        --openDirs_;
    }
}

void XmlWriter::WriteFileLine(const listing::FileRecord& record) {
    if (!out_.open()) return;
    const settings::Settings& s = ctx_.settings;
    const bool tree = s.Format == settings::kTreeStyle;
    // This has to come before the new element starts. A directory at level 0 raises the count to
    // 1, so a following entry at level 1 lands inside it, while one at level 0 closes it first.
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
    for (const FileViewColumn& column : kFileViewColumns) {
        if (Shown(s, column)) Element(column.xmlElement, ValueOf(column, record));
    }
    if (!opensDirectory) out_.Markup("</file>").EndLine();
}

listing::Flow XmlWriter::PrintDirectoryLine(const listing::DirRecord& dir) {
    if (!out_.open()) return listing::FlowOf(status());
    const settings::Settings& s = ctx_.settings;
    CloseDirectoriesAbove(dir.Level);
    out_.Markup("<directory>");
    ++openDirs_;
    // The name is written whatever columns are selected; the loop below adds the ones that are
    // shown.
    Element("name", dir.Name);
    for (const DirViewColumn& column : kDirViewColumns) {
        if (Shown(s, column)) Element(column.xmlElement, ValueText(column, dir, ctx_));
    }
    // The element stays open so that deeper directories nest in it; a later line at the same or a
    // lower level, or EndDocument, closes it.
    out_.EndLine();
    return listing::FlowOf(status());
}

listing::Flow XmlWriter::EndDocument() {
    if (!out_.open()) return listing::FlowOf(status());
    const int32_t format = ctx_.settings.Format;
    // Ends go from the inside out: counted directories, then the uncounted root directory, then
    // the document element.
    if (format == settings::kTreeStyle || format == settings::kDirectoryView) CloseDirectoriesAbove(0);
    // The root's element of the tree style was opened by PrintDirectoryHeader.
    if (format == settings::kTreeStyle) out_.Markup("</directory>").EndLine();
    out_.Markup("</xml>").EndLine();
    out_.Close();
    // The status is read after Close, so an error recorded there still reaches the caller.
    return listing::FlowOf(status());
}

// No end tags are written, so an aborted document stays incomplete.
void XmlWriter::AbortDocument() { out_.Close(); }

listing::Flow XmlWriter::PrintDirectoryHeader(std::string_view path) {
    WriteDirectoryHeader(path);
    return listing::FlowOf(status());
}

listing::Flow XmlWriter::PrintFileLine(std::string_view /*path*/, const listing::FileRecord& record) {
    WriteFileLine(record);
    return listing::FlowOf(status());
}

listing::Flow XmlWriter::PrintFindList(std::string_view /*title*/, std::span<const listing::FindRecord> rows) {
    if (!out_.open()) return listing::FlowOf(status());
    for (const listing::FindRecord& row : rows) {
        out_.Markup("<file><name>").Text(row.Name).Markup("</name>").EndLine();
        out_.Markup("<path>").Text(row.Folder).Markup("</path>").EndLine();
        out_.Markup("<size>").Text(row.SizeText).Markup("</size>").EndLine();
        out_.Markup("<date>").Text(row.DateText).Markup("</date></file>").EndLine();
        // Checked only after a whole row, so a cancelled list never stops inside a file element;
        // the first row is written even if cancellation came earlier.
        if (ctx_.run.CancelRequested.load()) return listing::FlowOf(status());
    }
    return listing::FlowOf(status());
}

}  // namespace kartolin::output
