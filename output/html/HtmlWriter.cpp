/*
 * Writes a listing as HTML piece by piece through out_, which BeginDocument opens on the context's
 * sink and EndDocument or AbortDocument closes. A directory consists of StartDirectory,
 * WriteDirectoryEntry for its records and EndDirectory, and PrintDirectory hands this writer to
 * the shared routine for such pieces. The style in the settings decides which mark-up each step
 * produces, so it must not change during a document. Methods that return a Flow derive it from the
 * status of out_.
 */
#include "output/html/HtmlWriter.h"

#include <array>
#include <utility>

#include "output/BlockFormatting.h"
#include "output/Columns.h"
#include "output/Fields.h"
#include "output/Totals.h"
#include "text/FileRoutines.h"
#include "text/SizeText.h"
#include "lang/Msg.h"

namespace kartolin::output {

using lang::Msg;

namespace {

// A record counts as a directory when its attribute text holds a lower-case "d".
bool IsDirectoryEntry(const listing::FileRecord& record) { return record.AttrText.find('d') != std::string::npos; }

}  // namespace

// An empty DiskQuery is replaced here, so EndDocument can call it without a test; calling an empty
// std::function would throw.
HtmlWriter::HtmlWriter(listing::RunContext& ctx, DiskQuery diskQuery) : ctx_(ctx), diskQuery_(std::move(diskQuery)) {
    if (!diskQuery_) diskQuery_ = [](const std::string& path) { return platform::FreeSpace(path); };
}

listing::Flow HtmlWriter::BeginDocument() {
    out_.Open(ctx_.sink);
    if (!out_.open()) return listing::FlowOf(status());
    const settings::Settings& s = ctx_.settings;
    const lang::MessageTable& m = ctx_.messages;
    // The expanded Header setting serves twice, as the document title and as the heading on the
    // page.
    const std::string title = output::ExpandHeaderFields(ctx_, true);

    out_.Markup("<html><head><meta charset=\"utf-8\"><title>").EndLine();
    out_.Text(title).EndLine();
    out_.Markup("</title></head><body>").EndLine();
    out_.Markup("<font face=\"").Attribute(s.FontName).Markup("\">").EndLine();
    if (s.Format != settings::kFullPathList) out_.Markup("<h3>").Text(title).Markup("</h3>").EndLine();
    // The directory view is one table for the whole document: its heading row is written here,
    // PrintDirectoryLine adds the rows, and EndDocument closes it.
    if (s.Format == settings::kDirectoryView) {
        out_.Markup("<table cellpadding=3><tr><th>").Text(m[kDirViewNameHeading]);
        for (const DirViewColumn& column : kDirViewColumns) {
            if (Shown(s, column)) out_.Markup("<th>").Text(m[column.heading]);
        }
        out_.Markup("</tr>").EndLine();
    }
    return listing::FlowOf(status());
}

listing::Flow HtmlWriter::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                         std::span<const int32_t> order, std::string_view summary) {
    if (!out_.open()) return listing::FlowOf(status());
    WriteDirectoryPieces(*this, path, files, order, summary);
    return listing::FlowOf(status());
}

void HtmlWriter::StartDirectory(std::string_view path) {
    if (ctx_.settings.Format == settings::kFullPathList) {
        // The prefix is worked out once per directory and put before each name by
        // WriteDirectoryEntry, so StartDirectory has to run before the entries.
        prefix_ = text::AddBackslash(path);
    } else {
        WriteDirectoryHeader(path);
    }
}

void HtmlWriter::WriteDirectoryEntry(std::string_view path, const listing::FileRecord& record) {
    if (!out_.open()) return;
    if (ctx_.settings.Format == settings::kFullPathList) {
        out_.Text(prefix_).Text(record.Name).Markup("<br>").EndLine();
    } else {
        WriteFileLine(path, record);
    }
}

void HtmlWriter::EndDirectory(std::string_view summary) {
    // The full-path list opened no table in StartDirectory, so it has nothing to close and shows
    // no summary.
    if (!out_.open() || ctx_.settings.Format == settings::kFullPathList) return;
    // The two rows stand after the table's end: that is the layout of the listing.
    out_.Markup("</table>").EndLine();
    out_.Markup("<tr><td>&nbsp;</tr>").EndLine();
    out_.Markup("<tr><td>&nbsp;&nbsp;&nbsp;<td>").Text(summary).Markup("</tr></table><br>").EndLine();
}

void HtmlWriter::WriteDirectoryHeader(std::string_view path) {
    if (!out_.open()) return;
    const settings::Settings& s = ctx_.settings;
    const lang::MessageTable& m = ctx_.messages;
    // The id is what a browser matches first, and exactly: without a document type the page
    // is read in quirks mode, where a name attribute matches regardless of case.
    const std::string anchor = HtmlAnchorName(path, "");
    out_.Markup("<a name='").Attribute(anchor).Markup("' id='").Attribute(anchor).Markup("'/>").EndLine();
    out_.Markup("<h4>").Text(m[Msg::DirectoryPathHeading]).Markup(" ").Text(path).Markup("</h4>").EndLine();
    // This table stays open for the file rows until EndDirectory ends it.
    out_.Markup("<table cellpadding=3><tr>");
    for (const FileViewColumn& column : kFileViewColumns) {
        if (Shown(s, column)) out_.Markup("<th>").Text(m[column.heading]);
    }
    out_.Markup("</tr>").EndLine();
}

// Goes through the same column table with the same Shown test as the heading row, which keeps each
// cell under its heading. A change to the choice of columns must reach both.
void HtmlWriter::WriteFileLine(std::string_view path, const listing::FileRecord& record) {
    if (!out_.open()) return;
    const settings::Settings& s = ctx_.settings;
    out_.Markup("<tr>");
    for (const FileViewColumn& column : kFileViewColumns) {
        if (!Shown(s, column)) continue;
        out_.Markup("<td>");
        // Every column but the name is plain text from ValueOf; the name may also need a link or
        // an indent.
        if (column.shown != settings::kColName) {
            out_.Text(ValueOf(column, record));
            continue;
        }
        // Only with subdirectories included does each subdirectory get a table to link to.
        const bool link = s.Format == settings::kIncludeSubdirectories && IsDirectoryEntry(record);
        // The target is built from the parent path and the name, and must equal the anchor
        // WriteDirectoryHeader makes from the subdirectory's full path.
        if (link) out_.Markup("<a href='#").Attribute(HtmlAnchorName(path, record.Name)).Markup("'>").EndLine();
        // Only the tree style shows depth, by indenting the name by the record's level.
        if (s.Format == settings::kTreeStyle) out_.Indent(record.Level);
        out_.Text(record.Name);
        if (link) out_.Markup("</a>").EndLine();
    }
    out_.Markup("</tr>").EndLine();
}

// Gives null while the output is not open, so the caller must test the result. The formatter
// receives the run context, not this writer.
std::unique_ptr<listing::BlockFormatter> HtmlWriter::MakeBlockFormatter() {
    return out_.open() ? MakeWriterFormatter<HtmlWriter>(ctx_) : nullptr;
}

// The text arrives already formatted, so the path and the number of entries are not needed here.
listing::Flow HtmlWriter::PrintFormattedDirectory(std::string_view, std::size_t, std::string_view text) {
    out_.Lines(text);
    return listing::FlowOf(status());
}

listing::Flow HtmlWriter::PrintFormattedLine(std::string_view text) {
    out_.Lines(text);
    return listing::FlowOf(status());
}

// The name cell is always written, indented by level; the other cells follow the same column table
// and test as the heading row in BeginDocument.
listing::Flow HtmlWriter::PrintDirectoryLine(const listing::DirRecord& dir) {
    if (!out_.open()) return listing::FlowOf(status());
    const settings::Settings& s = ctx_.settings;
    out_.Markup("<tr><td>").Indent(dir.Level).Text(dir.Name);
    for (const DirViewColumn& column : kDirViewColumns) {
        if (Shown(s, column)) out_.Markup("<td>").Text(ValueText(column, dir, ctx_));
    }
    out_.Markup("</tr>").EndLine();
    return listing::FlowOf(status());
}

// The closing lines must be written before out_ is closed. A directory view gets the table end,
// totals and free space, a listing without subdirectories just the free space, and a find list
// none of them.
listing::Flow HtmlWriter::EndDocument() {
    if (!out_.open()) return listing::FlowOf(status());
    const ClosingLines closing = ClosingLinesOf(ctx_.settings.Format);
    if (closing.bodyEnd) out_.Markup("</table><br>").EndLine();
    if (closing.totals) out_.Text(output::TotalsLine(ctx_)).Markup("<br>").EndLine();
    if (closing.freeSpace) {
        const std::string root = text::AddBackslash(ctx_.settings.Path);
        // When the volume query has no result, the sentence is empty and only the line break is
        // written.
        out_.Text(output::FreeSpaceText(ctx_, diskQuery_(root))).Markup("<br>").EndLine();
    }
    out_.Close();  // the body and html elements stay open, as browsers accept
    return listing::FlowOf(status());
}

// Ends the output where it stands, without totals, free space or an end for an open table.
void HtmlWriter::AbortDocument() { out_.Close(); }

// The shared writing method returns nothing, so success or failure is read from the status
// afterwards; PrintFileLine works the same way.
listing::Flow HtmlWriter::PrintDirectoryHeader(std::string_view path) {
    WriteDirectoryHeader(path);
    return listing::FlowOf(status());
}

listing::Flow HtmlWriter::PrintFileLine(std::string_view path, const listing::FileRecord& record) {
    WriteFileLine(path, record);
    return listing::FlowOf(status());
}

// Writes the whole find list in one call, with its own fixed four columns. Sizes and dates come as
// finished text in the rows, and the column settings play no part.
listing::Flow HtmlWriter::PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) {
    if (!out_.open()) return listing::FlowOf(status());
    const lang::MessageTable& m = ctx_.messages;
    out_.Markup("<h4>").Text(title).Markup("</h4>").EndLine();
    out_.Markup("<table cellpadding=3><tr>").EndLine();
    out_.Markup("<th>").Text(m[Msg::ColumnName]).EndLine();
    out_.Markup("<th>").Text(m[Msg::HeadingFolder]).EndLine();
    out_.Markup("<th>").Text(m[Msg::HeadingSize]).EndLine();
    out_.Markup("<th>").Text(m[Msg::ColumnDateTime]).Markup("</tr>").EndLine();
    out_.EndLine();
    for (const listing::FindRecord& row : rows) {
        out_.Markup("<tr><td>").Text(row.Name).EndLine();
        out_.Markup("<td>").Text(row.Folder).EndLine();
        out_.Markup("<td>").Text(row.SizeText).EndLine();
        out_.Markup("<td>").Text(row.DateText).Markup("</tr>").EndLine();
        // The test comes after the row, so with a request already pending the first row is still
        // written, complete, before the method returns. The output stays open for EndDocument or
        // AbortDocument.
        if (ctx_.run.CancelRequested.load())
            return listing::FlowOf(status());  // a cancelled list stays without its table end
    }
    out_.Markup("</table>").EndLine();
    return listing::FlowOf(status());
}

}  // namespace kartolin::output
