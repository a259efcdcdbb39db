/*
 * Streams one JSON object per listing through a text buffer. BeginDocument opens the root object
 * and writes the options, the Print methods add entries to the current part, and Finish closes
 * part and root, for completed and abandoned runs alike. The part state and the first-entry flag
 * decide where brackets and commas go, so text must be appended in document order. The buffer is
 * emptied into the sink when it reaches a threshold, and the Print methods answer with the status
 * of the output. While no document is open they write nothing.
 */
#include "output/json/JsonWriter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "listing/OutputSink.h"
#include "output/Columns.h"
#include "output/Fields.h"
#include "output/Totals.h"
#include "output/json/JsonText.h"
#include "text/FileRoutines.h"

namespace kartolin::output {

namespace {

// A threshold, not a limit: the size is checked after text has been appended, so the buffer can
// grow past it before it is flushed.
constexpr std::size_t kFlushAt = 64 * 1024;

void AppendNumber(std::string& out, int64_t value) { out += std::to_string(value); }
void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

void AppendKey(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

std::string DateText(const settings::CivilDate& d) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buffer;
}

const char* AttributeCondition(int16_t value) {
    switch (value) {
        case 0: return "clear";
        case 1: return "set";
        default: return "either";
    }
}

// Null stands for a sort order without a name here; AppendOptions then writes JSON null for "by".
const char* SortKeyName(int16_t orderBy) {
    switch (orderBy) {
        case 1: return "name";
        case 2: return "dosName";
        case 3: return "size";
        case 4: return "date";
        case 5: return "extension";
        default: return nullptr;  // enumeration order
    }
}

// The kind of an entry from its attribute letters: "d" a directory, "s" neither a regular
// file nor a directory (device, fifo, socket, dangling link).
const char* KindOf(std::string_view attributes) {
    if (attributes.find('d') != std::string_view::npos) return "directory";
    if (attributes.find('s') != std::string_view::npos) return "other";
    return "file";
}

// Starts without a leading comma and ends by closing both "sort" and "options", while the root
// object stays open for the parts. A filter that is switched off is written as null rather than
// left out, so its key is present either way.
void AppendOptions(std::string& out, const listing::RunContext& ctx) {
    const settings::Settings& s = ctx.settings;
    out += "\"options\":{";
    AppendKey(out, "style");
    AppendNumber(out, s.Format);
    out += ',';
    AppendKey(out, "styleName");
    if (const std::optional<lang::Msg> name = StyleName(s.Format)) {
        AppendJsonString(out, ctx.messages[*name]);
    } else {
        out += "null";
    }
    out += ',';
    AppendJsonText(out, "root", s.Path);
    out += ",\"subLevel\":";
    AppendNumber(out, s.SubLevel);
    out += ",\"emptyDirectories\":";
    AppendBool(out, s.EmptyDirs);

    out += ",\r\n\"filter\":{\"name\":";
    if (s.Filter[settings::kFilterName]) {
        AppendJsonString(out, s.FilterName);
    } else {
        out += "null";
    }
    out += ",\"size\":";
    if (s.Filter[settings::kFilterSize]) {
        out += "{\"atLeast\":";
        AppendBool(out, s.FilterSizeMin);
        out += ",\"kilobytes\":";
        AppendNumber(out, s.FilterSize);
        out += '}';
    } else {
        out += "null";
    }
    out += ",\"dates\":";
    if (s.Filter[settings::kFilterDate]) {
        out += "{\"from\":\"" + DateText(s.FilterDateMin) + "\",\"to\":\"" + DateText(s.FilterDateMax) + "\"}";
    } else {
        out += "null";
    }
    out += ",\"attributes\":";
    if (s.Filter[settings::kFilterAttributes]) {
        static constexpr std::pair<settings::AttrCondition, const char*> kAttributes[] = {
            {settings::kAttrArchive, "archive"},
            {settings::kAttrReadOnly, "readOnly"},
            {settings::kAttrHidden, "hidden"},
            {settings::kAttrSystem, "system"},
            {settings::kAttrDirectory, "directory"}};
        out += '{';
        for (const auto& [index, key] : kAttributes) {
            // The comma depends on the archive entry being first in the table; moving it would
            // misplace a comma.
            if (index != settings::kAttrArchive) out += ',';
            AppendKey(out, key);
            out += '"';
            out += AttributeCondition(s.Attr[index]);
            out += '"';
        }
        out += '}';
    } else {
        out += "null";
    }
    out += "},\r\n\"fileColumns\":{";
    for (const FileViewColumn& column : kFileViewColumns) {
        // The first column is recognised by its setting, so no later column may share that
        // setting, or its comma would be lost.
        if (column.shown != kFileViewColumns.front().shown) out += ',';
        AppendKey(out, column.xmlElement);
        AppendBool(out, Shown(s, column));
    }
    out += "},\"directoryColumns\":{";
    for (const DirViewColumn& column : kDirViewColumns) {
        if (column.shown != kDirViewColumns.front().shown) out += ',';
        AppendKey(out, column.xmlElement);
        AppendBool(out, Shown(s, column));
    }
    out += "},\r\n\"sort\":{\"by\":";
    if (const char* key = SortKeyName(s.OrderBy)) {
        out += '"';
        out += key;
        out += '"';
    } else {
        out += "null";
    }
    out += ",\"ascending\":";
    AppendBool(out, s.OrderAZ);
    out += ",\"filesFirst\":";
    AppendBool(out, s.FilesFirst);
    out += "}}";
}

}  // namespace

JsonWriter::JsonWriter(listing::RunContext& ctx, DiskQuery diskQuery) : ctx_(ctx), diskQuery_(std::move(diskQuery)) {
    // An empty function is replaced here, so Finish can call the query without a check.
    if (!diskQuery_) diskQuery_ = [](const std::string& path) { return platform::FreeSpace(path); };
}

kartolin::Status JsonWriter::status() const {
    // The writer's own error takes precedence; the sink is asked while the document is open, and
    // after that the stored status answers alone.
    if (!status_.ok()) return status_;
    if (open_ && ctx_.sink) return ctx_.sink->status();
    return status_;
}

// Common ending of the Print methods: flushes a buffer that has reached the threshold, then turns
// the status into the flow, so a failure the sink reports for that flush is already in the answer.
listing::Flow JsonWriter::Answer() {
    if (out_.size() >= kFlushAt) Flush();
    return listing::FlowOf(status());
}

void JsonWriter::Flush() {
    if (open_ && !out_.empty()) ctx_.sink->Write(out_);
    // The buffer is emptied even when nothing was written, so text left over while closed cannot
    // reach a later document.
    out_.clear();
}

listing::Flow JsonWriter::BeginDocument() {
    out_.clear();
    part_ = Part::None;
    status_ = {};
    if (!ctx_.sink) {
        status_ = kartolin::Error{"the listing has no output", 0};
        open_ = false;
        return listing::Flow::Stop;
    }
    open_ = true;
    out_ += "{\"generator\":\"Kartolin 4.0\",\"format\":\"kartolin-listing\",\"formatVersion\":1,\r\n";
    AppendOptions(out_, ctx_);
    Flush();
    return Answer();
}

void JsonWriter::Open(Part part) {
    // Consecutive directory blocks or lines land here with the part already open and simply extend
    // its array.
    if (part_ == part) return;
    ClosePart();
    part_ = part;
    firstInPart_ = true;
    out_ += ",\r\n";
    switch (part) {
        case Part::Directories: out_ += "\"directories\":["; break;
        case Part::Tree: break;  // PrintDirectoryHeader names its root
        case Part::DirectoryView: out_ += "\"directoryView\":["; break;
        case Part::FindList: break;  // PrintFindList gives its title
        case Part::None: break;
    }
}

// Directories and the directory view are bare arrays; the tree and the find list are arrays inside
// an object, so they need a brace as well.
void JsonWriter::ClosePart() {
    switch (part_) {
        case Part::Directories:
        case Part::DirectoryView: out_ += "]"; break;
        case Part::Tree:
        case Part::FindList: out_ += "]}"; break;
        case Part::None: break;
    }
    part_ = Part::None;
}

void JsonWriter::StartLevelled(int32_t level) {
    if (!firstInPart_) out_ += ',';
    firstInPart_ = false;
    out_ += "\r\n{\"level\":";
    AppendNumber(out_, std::max(level, 0));
    out_ += ',';
}

void JsonWriter::AppendTime(std::string_view key, int64_t utcSeconds) {
    AppendKey(out_, key);
    out_ += '"';
    out_ += IsoTime(utcSeconds, times_.Convert(utcSeconds));
    out_ += '"';
}

void JsonWriter::AppendEntry(const listing::FileRecord& record) {
    AppendJsonText(out_, "name", record.Name);
    out_ += ',';
    AppendJsonText(out_, "dosName", record.ShortName);
    out_ += ",\"size\":";
    AppendNumber(out_, record.Bytes);
    out_ += ',';
    AppendTime("modified", record.MTime);
    out_ += ",\"attributes\":\"";
    // Blanks in the attribute text are dropped: a text such as "r  a" is written as "ra".
    for (const char c : record.AttrText) {
        if (c != ' ') out_ += c;
    }
    out_ += "\",\"kind\":\"";
    out_ += KindOf(record.AttrText);
    out_ += "\",\"symlink\":";
    AppendBool(out_, record.IsSymlink);
}

listing::Flow JsonWriter::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                         std::span<const int32_t> order, std::string_view /*summary*/) {
    if (!open_) return Answer();
    Open(Part::Directories);
    const auto valid = [&](int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < files.size(); };
    int64_t count = 0;
    int64_t bytes = 0;
    // Count and bytes stand before the entries in the output, so they need a pass of their own.
    // Indexes outside the files are skipped in both passes, which keeps the count equal to the
    // number of entries written.
    for (const int32_t i : order) {
        if (!valid(i)) continue;
        ++count;
        bytes += files[static_cast<std::size_t>(i)].Bytes;
    }
    if (!firstInPart_) out_ += ',';
    firstInPart_ = false;
    out_ += "\r\n{";
    AppendJsonText(out_, "path", path);
    out_ += ",\"count\":";
    AppendNumber(out_, count);
    out_ += ",\"bytes\":";
    AppendNumber(out_, bytes);
    out_ += ",\"entries\":[";
    const bool fullPaths = ctx_.settings.Format == settings::kFullPathList;
    const std::string prefix = fullPaths ? text::AddBackslash(path) : std::string();
    bool first = true;
    for (const int32_t i : order) {
        if (!valid(i)) continue;
        const listing::FileRecord& record = files[static_cast<std::size_t>(i)];
        out_ += first ? "\r\n{" : ",\r\n{";
        first = false;
        if (fullPaths) {
            AppendJsonText(out_, "path", prefix + record.Name);
            out_ += ',';
        }
        AppendEntry(record);
        out_ += '}';
        // Flushing inside the loop keeps a large directory from piling up in memory; the separator
        // comes from the local flag, so a flush between entries does not disturb it.
        if (out_.size() >= kFlushAt) Flush();
    }
    out_ += "]}";
    return Answer();
}

listing::Flow JsonWriter::PrintDirectoryHeader(std::string_view path) {
    if (!open_) return Answer();
    // Call once per tree: Open does nothing when the tree is already the current part, but the
    // "tree" key below would be written again.
    Open(Part::Tree);
    out_ += "\"tree\":{";
    AppendJsonText(out_, "path", path);
    out_ += ",\"entries\":[";
    return Answer();
}

listing::Flow JsonWriter::PrintFileLine(std::string_view path, const listing::FileRecord& record) {
    if (!open_) return Answer();
    // Without a preceding header the first entry opens the tree itself, with the path argument as
    // the root.
    if (part_ != Part::Tree) (void)PrintDirectoryHeader(path);
    StartLevelled(record.Level);
    AppendEntry(record);
    out_ += '}';
    return Answer();
}

listing::Flow JsonWriter::PrintDirectoryLine(const listing::DirRecord& dir) {
    if (!open_) return Answer();
    Open(Part::DirectoryView);
    StartLevelled(dir.Level);
    AppendJsonText(out_, "name", dir.Name);
    out_ += ',';
    AppendJsonText(out_, "path", dir.FullPath);
    out_ += ",\"files\":";
    AppendNumber(out_, dir.Files);
    out_ += ",\"bytes\":";
    AppendNumber(out_, dir.Bytes);
    out_ += ",\"totalFiles\":";
    AppendNumber(out_, dir.SubtreeFiles);
    out_ += ",\"totalBytes\":";
    AppendNumber(out_, dir.SubtreeBytes);
    out_ += '}';
    return Answer();
}

listing::Flow JsonWriter::PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) {
    if (!open_) return Answer();
    Open(Part::FindList);
    out_ += "\"findList\":{";
    AppendJsonText(out_, "title", title);
    out_ += ",\"rows\":[";
    bool first = true;
    for (const listing::FindRecord& row : rows) {
        out_ += first ? "\r\n{" : ",\r\n{";
        first = false;
        AppendJsonText(out_, "name", row.Name);
        out_ += ',';
        AppendJsonText(out_, "folder", row.Folder);
        // A Find window gives texts only: they are written as they are, marked as texts.
        if (row.Bytes) {
            out_ += ",\"size\":";
            AppendNumber(out_, *row.Bytes);
        } else {
            out_ += ',';
            AppendJsonText(out_, "sizeText", row.SizeText);
        }
        if (row.MTime) {
            out_ += ',';
            AppendTime("modified", *row.MTime);
        } else {
            out_ += ',';
            AppendJsonText(out_, "dateText", row.DateText);
        }
        out_ += '}';
        if (out_.size() >= kFlushAt) Flush();
        // Checked after the row is complete, so a cancelled list still ends on a whole object.
        if (ctx_.run.CancelRequested.load()) break;
    }
    return Answer();
}

// Expects an open document: the sink is used without a check. Order matters: the part is closed
// before the totals, and the buffer is flushed while open_ is still true, because Flush drops the
// text otherwise.
void JsonWriter::Finish(bool complete) {
    if (part_ == Part::None) {
        // A listing that produced nothing still has its part, empty.
        switch (ctx_.settings.Format) {
            case settings::kTreeStyle: (void)PrintDirectoryHeader(ctx_.settings.Path); break;
            case settings::kDirectoryView: Open(Part::DirectoryView); break;
            case settings::kFindWindowList:
            case settings::kListFile: (void)PrintFindList(ctx_.FindTitle, {}); break;
            default: Open(Part::Directories); break;
        }
    }
    ClosePart();
    const ClosingLines closing = ClosingLinesOf(ctx_.settings.Format);
    // An abandoned run gets neither totals nor free space; the "complete" value tells readers
    // which case they have.
    if (complete && closing.totals) {
        const listing::RunTotals& t = ctx_.totals;
        out_ += ",\r\n\"totals\":{\"files\":";
        AppendNumber(out_, t.TotalFiles);
        out_ += ",\"directories\":";
        AppendNumber(out_, t.TotalDirs);
        out_ += ",\"bytes\":";
        AppendNumber(out_, t.TotalBytes);
        out_ += '}';
    }
    if (complete && closing.freeSpace) {
        out_ += ",\r\n\"freeSpace\":";
        // The query may give no answer, for which null is written; the key is already in the
        // buffer by then.
        const std::optional<platform::DiskSpace> space = diskQuery_(text::AddBackslash(ctx_.settings.Path));
        if (space) {
            out_ += "{\"freeBytes\":" + std::to_string(space->freeBytes) +
                    ",\"totalBytes\":" + std::to_string(space->totalBytes) + '}';
        } else {
            out_ += "null";
        }
    }
    out_ += ",\r\n\"complete\":";
    AppendBool(out_, complete);
    out_ += "}\r\n";
    Flush();
    open_ = false;
    kartolin::Status closed = ctx_.sink->Close();
    if (status_.ok() && !closed.ok()) status_ = std::move(closed);
}

listing::Flow JsonWriter::EndDocument() {
    if (!open_) return Answer();
    Finish(true);
    // Finish has cleared open_, so this answer rests on the stored status, including a failed
    // close.
    return Answer();
}

void JsonWriter::AbortDocument() {
    // Does nothing when the document was finished or not begun, so it may follow EndDocument.
    if (open_) Finish(false);
}

}  // namespace kartolin::output
