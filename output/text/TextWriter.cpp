/*
 * Writes a listing as fixed-width text or as fields delimited by tabs or semicolons. Lines are put
 * together column by column in a reused buffer: EndField turns the piece added since a column's
 * start into a field, and WriteLine sends the line to the sink. Plain text keeps the padding; the
 * delimited kinds trim it and add a separator. BeginDocument must come first, since it reads the
 * output kind, computes the name widths and opens the writer; EndDocument or AbortDocument closes
 * the sink. Text formatted beforehand goes straight to the sink.
 */
#include "output/text/TextWriter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "output/BlockFormatting.h"
#include "output/Columns.h"
#include "output/Fields.h"
#include "listing/OutputSink.h"
#include "output/Totals.h"
#include "text/Widths.h"
#include "text/FileRoutines.h"
#include "text/SizeText.h"
#include "lang/Msg.h"

namespace kartolin::output {

using lang::Msg;

namespace {

constexpr float kMinNameWidth = 4;      // the least ShortenName can work with
constexpr float kMinDirNameWidth = 9;   // the directory view's heading pads its name heading by width - 9
constexpr float kMaxNameWidth = 65535;  // a pathological TextWidth must not cost gigabytes a line

bool NeedsQuotes(std::string_view field) { return field.find_first_of(";\"\r\n") != std::string_view::npos; }

// A spreadsheet reads a cell that begins with one of these as a formula (a file named
// =HYPERLINK(...) would become a live link); such a cell gets a leading "'", which makes
// it text.
bool StartsLikeAFormula(std::string_view field) {
    return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

// Turns s[start..] into a field of the output kind, in place. The first `keep` bytes of the
// piece (an indentation) are kept as they are; the rest is trimmed of spaces. A field that
// starts like a formula gets a leading "'" and, in CSV, double quotes.
void FieldInPlace(std::string& s, std::size_t start, std::size_t keep, int32_t kind, std::string& scratch) {
    // Plain text is left alone, because trimming would destroy the column alignment.
    if (kind != settings::kOutputTabDelimited && kind != settings::kOutputCsv) return;
    std::size_t b = start + keep;
    std::size_t e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    const std::string_view content = std::string_view(s).substr(b, e - b);
    // With an indentation in front, the field does not begin with the sign itself, so the formula
    // test is left out.
    const bool formula = keep == 0 && StartsLikeAFormula(content);
    if (kind == settings::kOutputCsv && (formula || NeedsQuotes(content))) {
        // The quoted form is built in scratch, because doubling quotes lengthens the text while it
        // is being read. The content x;"y" becomes "x;""y""" followed by the separator.
        scratch.assign(1, '"');
        scratch.append(s, start, keep);
        if (formula) scratch.push_back('\'');
        for (std::size_t i = b; i < e; ++i) {
            if (s[i] == '"') scratch.push_back('"');
            scratch.push_back(s[i]);
        }
        scratch.push_back('"');
        s.resize(start);
        s += scratch;
        s.push_back(';');
        return;
    }
    // The tail goes first: erasing the leading spaces moves the text and would make e stale.
    s.erase(e);
    s.erase(start + keep, b - (start + keep));
    if (formula) s.insert(start, 1, '\'');
    s.push_back(kind == settings::kOutputTabDelimited ? '\t' : ';');
}

// A delimited line that is not a field list (the title, a directory heading, a full path)
// is one field: one that starts like a formula gets a leading "'"; in CSV one holding ";"
// or a double quote (a directory named x;"y), or starting like a formula, is enclosed in
// double quotes, inner quotes doubled, so that a reader sees one field and the rows after
// it stay rows.
void LineAsOneField(std::string& line, int32_t kind) {
    if (kind != settings::kOutputTabDelimited && kind != settings::kOutputCsv) return;
    const bool formula = StartsLikeAFormula(line);
    // Tab-delimited lines are not quoted, so here they get at most the apostrophe. Unlike in
    // FieldInPlace, no separator is added and spaces stay.
    if (kind == settings::kOutputTabDelimited || (!formula && line.find_first_of(";\"") == std::string::npos)) {
        if (formula) line.insert(0, 1, '\'');
        return;
    }
    std::string quoted = formula ? "\"'" : "\"";
    for (const char c : line) {
        quoted.push_back(c);
        if (c == '"') quoted.push_back('"');
    }
    quoted.push_back('"');
    line.swap(quoted);
}

// Appends the text fitted into a column of `width` characters.
void AppendFitted(std::string& out, std::string_view text, TextFit fit, std::ptrdiff_t width) {
    switch (fit) {
        case TextFit::PadCut: text::AppendPadCut(out, text, width); break;
        case TextFit::RightAlign: text::AppendRightAlign(out, text, width); break;
        case TextFit::AsIs: out.append(text); break;
    }
}

// Appends ShortenName(text, width); returns the number of characters appended.
std::ptrdiff_t AppendShortened(std::string& out, std::string_view text, std::ptrdiff_t width) {
    // Lengths are counted in characters, not bytes, so that multi-byte names line up. A text that
    // fits is copied unpadded; the returned count lets the caller add the missing spaces.
    if (width <= 0) return 0;
    const auto length = static_cast<std::ptrdiff_t>(text::CountChars(text));
    if (length <= width) {
        out.append(text);
        return length;
    }
    const std::size_t dot = text.rfind('.');
    const std::string_view base = dot == std::string_view::npos ? text : text.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : text.substr(dot);
    const double third = static_cast<double>(width) / 3.0;
    auto extChars = static_cast<std::ptrdiff_t>(text::CountChars(ext));
    bool extCut = false;
    if (static_cast<double>(extChars) > third) {
        // An extension longer than a third of the width is cut as well, and the three dots that
        // mark the cut count towards its length. At width 12, .document shrinks to one character
        // plus dots, 4 in total, which leaves 5 for the base.
        ext = text::FirstChars(ext, static_cast<std::ptrdiff_t>(text::RoundToNearest(third - 3.0)));
        extChars = static_cast<std::ptrdiff_t>(text::CountChars(ext)) + 3;
        extCut = true;
    }
    // The extension is kept and the base gives way: at width 20, a-very-long-document-name.txt
    // keeps 20 - 4 - 3 = 13 characters of the base and becomes a-very-long-d....txt, the fourth
    // dot being the extension's own.
    const std::string_view head = text::FirstChars(base, width - extChars - 3);
    const auto headChars = static_cast<std::ptrdiff_t>(text::CountChars(head));
    if (headChars + 3 + extChars > width) {
        // Below eight characters the extension leaves no room: keep the start of the text.
        if (width < 3) {
            const std::string_view cut = text::FirstChars(text, width);
            out.append(cut);
            return width;
        }
        out.append(text::FirstChars(text, width - 3));
        out.append("...");
        return width;
    }
    out.append(head);
    out.append("...");
    out.append(ext);
    if (extCut) out.append("...");
    return headChars + 3 + extChars;
}

}  // namespace

// The result ends with the separator in the delimited kinds and is an unchanged copy in the
// others.
std::string FormatTextField(std::string_view text, int32_t outputKind) {
    std::string field(text);
    std::string scratch;
    FieldInPlace(field, 0, 0, outputKind, scratch);
    return field;
}

std::string ShortenName(std::string_view text, std::ptrdiff_t width) {
    std::string out;
    AppendShortened(out, text, width);
    return out;
}

TextWriter::TextWriter(listing::RunContext& ctx, DiskQuery diskQuery)
    : ctx_(ctx), kind_(ctx.run.OutputKind), diskQuery_(std::move(diskQuery)) {
    if (!diskQuery_) diskQuery_ = [](const std::string& path) { return platform::FreeSpace(path); };
}

// The name column gets what the shown columns leave of the text width. For the find list at width
// 80, (80 - 26) / 3 - 2 gives 16 for the name and twice that, 32, for the folder; with gaps of 2,
// a size of 10 and a date of 16 the line is 18 + 34 + 12 + 16 = 80 again.
void TextWriter::ComputeWidths() {
    const settings::Settings& s = ctx_.settings;
    const auto on = [](bool b) { return b ? 1.0f : 0.0f; };
    const auto width = static_cast<float>(s.TextWidth);
    float name = 0;
    float folder = 0;
    float least = kMinNameWidth;
    switch (s.Format) {
        case settings::kDirectoryView:
            name = width;
            for (const DirViewColumn& column : kDirViewColumns) name -= kDirViewColumnWidth * on(Shown(s, column));
            least = kMinDirNameWidth;
            break;
        case settings::kFindWindowList:
        case settings::kListFile: name = (width - 26) / 3 - 2; break;
        default:
            name = width;
            for (const FileViewColumn& column : kFileViewColumns) {
                name -= static_cast<float>(column.reserve) * on(Shown(s, column));
            }
            break;
    }
    name = std::clamp(name, least, kMaxNameWidth);
    if (s.Format == settings::kFindWindowList || s.Format == settings::kListFile) folder = 2 * name;
    nameWidth_ = name;
    folderWidth_ = folder;
}

void TextWriter::EndField(std::size_t start) {
    // Must run before FieldInPlace, which decides on trimming and quoting from the final
    // characters.
    text::MakePrintable(line_, start);
    FieldInPlace(line_, start, 0, kind_, scratch_);
}

void TextWriter::WriteLine() {
    if (open_) {
        line_ += "\r\n";
        ctx_.sink->Write(line_);
    }
    // Cleared even when nothing was written, so callers can start the next line on an empty
    // buffer.
    line_.clear();
}

void TextWriter::WriteTextLine(std::string_view text) {
    // For whole lines such as headings: no separator is added, so an empty text gives a blank line
    // in the delimited kinds, while WriteFieldLine would give a lone separator.
    line_.assign(text);
    text::MakePrintable(line_, 0);
    LineAsOneField(line_, kind_);
    WriteLine();
}

void TextWriter::WriteFieldLine(std::string_view text) {
    line_.assign(text);
    EndField(0);
    WriteLine();
}

void TextWriter::AppendNameColumn(std::string_view name, int32_t level) {
    const std::size_t indent = 3 * static_cast<std::size_t>(std::max(level, 0));
    const std::size_t start = line_.size();
    if (kind_ == settings::kOutputText) {
        // In plain text the indentation is shortened together with the name, so a deep level
        // leaves fewer characters for it: at level 2 with width 16, 6 go to spaces and 10 to the
        // name. The column still ends at its width.
        scratch_.assign(indent, ' ');
        scratch_.append(name);
        const std::ptrdiff_t width = text::CharCount(nameWidth_);
        const std::ptrdiff_t used = AppendShortened(line_, scratch_, width);
        text::AppendSpaces(line_, width - used);
        text::MakePrintable(line_, start);
        return;
    }
    // Delimited fields hold the full name, with no fitting to the column; the indentation is
    // passed as the part to keep, because trimming would remove the level.
    line_.append(indent, ' ');
    line_.append(name);
    text::MakePrintable(line_, start);
    FieldInPlace(line_, start, indent, kind_, scratch_);
}

listing::Flow TextWriter::BeginDocument() {
    // The kind may have changed since construction; the widths depend on the settings and must be
    // ready before the first line.
    kind_ = ctx_.run.OutputKind;
    ComputeWidths();
    line_.clear();
    if (!ctx_.sink) {
        status_ = kartolin::Error{"the listing has no output", 0};
        return listing::FlowOf(status());
    }
    open_ = true;
    const settings::Settings& s = ctx_.settings;
    const lang::MessageTable& m = ctx_.messages;
    if (s.Format != settings::kFullPathList) {
        WriteTextLine(output::ExpandHeaderFields(ctx_, true));
        WriteTextLine("");
        WriteTextLine("");
    }
    if (s.Format == settings::kDirectoryView) {
        line_.assign(m[kDirViewNameHeading]);
        // ComputeWidths keeps the name width at 9 or more in this style, so the count does not
        // drop below zero.
        text::AppendSpaces(line_, text::CharCount(nameWidth_) - 9);
        EndField(0);
        for (const DirViewColumn& column : kDirViewColumns) {
            if (!Shown(s, column)) continue;
            const std::size_t start = line_.size();
            text::AppendSpaces(line_, column.headingGap);
            line_ += m[column.heading];
            EndField(start);
        }
        WriteLine();
        WriteTextLine("");
    }
    return listing::FlowOf(status());
}

listing::Flow TextWriter::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                         std::span<const int32_t> order, std::string_view summary) {
    if (!open_) return listing::FlowOf(status());
    WriteDirectoryPieces(*this, path, files, order, summary);
    return listing::FlowOf(status());
}

void TextWriter::StartDirectory(std::string_view path) {
    if (ctx_.settings.Format == settings::kFullPathList) {
        // WriteFullPathLine puts this prefix before the name, so StartDirectory has to run before
        // the entries of a directory.
        prefix_ = text::AddBackslash(path);
    } else {
        WriteDirectoryHeader(path);
    }
}

void TextWriter::WriteDirectoryEntry(std::string_view, const listing::FileRecord& record) {
    if (!open_) return;
    if (ctx_.settings.Format == settings::kFullPathList) {
        WriteFullPathLine(record.Name);
    } else {
        WriteFileLine(record);
    }
}

void TextWriter::EndDirectory(std::string_view summary) {
    if (!open_ || ctx_.settings.Format == settings::kFullPathList) return;
    WriteTextLine("");
    WriteFieldLine(summary);
    WriteTextLine("");
}

void TextWriter::WriteFullPathLine(std::string_view name) {
    // Full-path lines are never fields: every flavour writes the same lines.
    line_.assign(prefix_);
    line_ += name;
    text::MakePrintable(line_, 0);
    LineAsOneField(line_, kind_);
    WriteLine();
}

void TextWriter::WriteDirectoryHeader(std::string_view path) {
    if (!open_) return;
    const settings::Settings& s = ctx_.settings;
    const lang::MessageTable& m = ctx_.messages;
    WriteTextLine("");
    line_.assign(m[Msg::DirectoryPathHeading]);
    line_ += ' ';
    line_ += path;
    text::MakePrintable(line_, 0);
    LineAsOneField(line_, kind_);
    WriteLine();
    WriteTextLine("");

    line_.clear();
    for (const FileViewColumn& column : kFileViewColumns) {
        if (!Shown(s, column)) continue;
        const std::size_t start = line_.size();
        // The gap separates columns in plain text; in the delimited kinds EndField trims it away.
        line_.append(static_cast<std::size_t>(column.gap), ' ');
        const std::ptrdiff_t width = column.shown == settings::kColName ? text::CharCount(nameWidth_) : column.width;
        AppendFitted(line_, m[column.heading], column.fit, width);
        EndField(start);
    }
    WriteLine();
    WriteTextLine("");
}

void TextWriter::WriteFileLine(const listing::FileRecord& record) {
    if (!open_) return;
    const settings::Settings& s = ctx_.settings;
    line_.clear();
    for (const FileViewColumn& column : kFileViewColumns) {
        if (!Shown(s, column)) continue;
        if (column.shown == settings::kColName) {
            AppendNameColumn(record.Name, s.Format == settings::kTreeStyle ? record.Level : 0);
            continue;
        }
        const std::size_t start = line_.size();
        line_.append(static_cast<std::size_t>(column.gap), ' ');
        // Must use the same gap and fit as WriteDirectoryHeader, or values slide out from under
        // their headings.
        AppendFitted(line_, ValueOf(column, record), column.fit, column.width);
        EndField(start);
    }
    WriteLine();
}

std::unique_ptr<listing::BlockFormatter> TextWriter::MakeBlockFormatter() {
    // There is no formatter without an open document, so the caller must be ready for null.
    return open_ ? MakeWriterFormatter<TextWriter>(ctx_) : nullptr;
}

listing::Flow TextWriter::PrintFormattedDirectory(std::string_view, std::size_t, std::string_view text) {
    // Bypasses the line buffer: the text is written as it comes, with no line end or field
    // treatment added here.
    if (open_) ctx_.sink->Write(text);
    return listing::FlowOf(status());
}

listing::Flow TextWriter::PrintFormattedLine(std::string_view text) {
    if (open_) ctx_.sink->Write(text);
    return listing::FlowOf(status());
}

void TextWriter::AppendDirColumn(std::string_view number) {
    const std::size_t start = line_.size();
    text::AppendRightAlign(line_, number, kDirViewColumnWidth);
    EndField(start);
}

listing::Flow TextWriter::PrintDirectoryLine(const listing::DirRecord& dir) {
    if (!open_) return listing::FlowOf(status());
    const settings::Settings& s = ctx_.settings;
    line_.clear();
    AppendNameColumn(dir.Name, dir.Level);
    for (const DirViewColumn& column : kDirViewColumns) {
        if (Shown(s, column)) AppendDirColumn(ValueText(column, dir, ctx_));
    }
    WriteLine();
    return listing::FlowOf(status());
}

listing::Flow TextWriter::EndDocument() {
    if (!open_) return listing::FlowOf(status());
    // The closing lines depend on the style. They must precede Close, after which WriteLine
    // discards its text.
    const ClosingLines closing = ClosingLinesOf(ctx_.settings.Format);
    if (closing.bodyEnd) WriteTextLine("");
    if (closing.totals) WriteFieldLine(output::TotalsLine(ctx_));
    if (closing.freeSpace) {
        const std::string root = text::AddBackslash(ctx_.settings.Path);
        WriteFieldLine(output::FreeSpaceText(ctx_, diskQuery_(root)));
    }
    Close();
    return listing::FlowOf(status());
}

void TextWriter::AbortDocument() { Close(); }

listing::Flow TextWriter::PrintDirectoryHeader(std::string_view path) {
    WriteDirectoryHeader(path);
    return listing::FlowOf(status());
}

listing::Flow TextWriter::PrintFileLine(std::string_view /*path*/, const listing::FileRecord& record) {
    WriteFileLine(record);
    return listing::FlowOf(status());
}

listing::Flow TextWriter::PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) {
    if (!open_) return listing::FlowOf(status());
    const lang::MessageTable& m = ctx_.messages;
    const std::ptrdiff_t nw = text::CharCount(nameWidth_);
    const std::ptrdiff_t fw = text::CharCount(folderWidth_);

    WriteFieldLine(title);
    WriteTextLine("");

    line_.clear();
    std::size_t start = 0;
    // The extra 2 characters are the gap after the column, as in the rows below; the delimited
    // kinds lose it in trimming.
    text::AppendPadCut(line_, m[Msg::ColumnName], nw + 2);
    EndField(start);
    start = line_.size();
    text::AppendPadCut(line_, m[Msg::HeadingFolder], fw + 2);
    EndField(start);
    start = line_.size();
    text::AppendRightAlign(line_, m[Msg::HeadingSize], 10);
    line_ += "  ";
    EndField(start);
    start = line_.size();
    text::AppendPadCut(line_, m[Msg::ColumnDateTime], 16);
    EndField(start);
    WriteLine();
    WriteTextLine("");

    for (const listing::FindRecord& row : rows) {
        line_.clear();
        start = 0;
        // Shortened in the delimited kinds as well, unlike in AppendNameColumn. The padding makes
        // up the difference to the column and its gap.
        const std::ptrdiff_t nameUsed = AppendShortened(line_, row.Name, nw);
        text::AppendSpaces(line_, nw + 2 - nameUsed);
        EndField(start);
        start = line_.size();
        const std::ptrdiff_t folderUsed = AppendShortened(line_, row.Folder, fw);
        text::AppendSpaces(line_, fw + 2 - folderUsed);
        EndField(start);
        start = line_.size();
        text::AppendRightAlign(line_, row.SizeText, 10);
        line_ += "  ";
        EndField(start);
        start = line_.size();
        text::AppendPadCut(line_, row.DateText, 16);
        EndField(start);
        WriteLine();
        // Looked at after a whole line, so a cancelled list ends on a complete row.
        if (ctx_.run.CancelRequested.load()) break;
    }
    return listing::FlowOf(status());
}

void TextWriter::Close() {
    if (!open_) return;
    // Cleared before the sink is closed, so a second call does nothing and the sink is closed once
    // per document.
    open_ = false;
    kartolin::Status closed = ctx_.sink->Close();
    if (status_.ok() && !closed.ok()) status_ = std::move(closed);
}

kartolin::Status TextWriter::status() const {
    // An error kept here outranks the sink's. After Close the sink is not asked again, which is
    // why Close stores its result.
    if (!status_.ok()) return status_;
    if (open_ && ctx_.sink) return ctx_.sink->status();
    return status_;
}

}  // namespace kartolin::output
