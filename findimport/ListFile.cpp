#include "findimport/ListFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Directory.h"
#include "platform/Time.h"
#include "text/DateText.h"
#include "text/FileRoutines.h"
#include "text/Names.h"
#include "text/SizeText.h"

namespace kartolin::findimport {

namespace {

kartolin::Error CannotRead(const std::string& path, int code) {
    return FailureError(Failure::Read, path, code != 0 ? std::strerror(code) : "", code, code != 0);
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

kartolin::Result<std::vector<listing::FindRecord>> ReadListFile(const listing::RunContext& ctx) {
    const std::string& listPath = ctx.settings.Path;
    std::vector<listing::FindRecord> rows;

    if (platform::KindOf(listPath) == platform::PathKind::Directory) return CannotRead(listPath, EISDIR);
    errno = 0;
    std::ifstream in(listPath, std::ios::binary);
    if (!in) return CannotRead(listPath, errno);

    const std::string datePattern = ctx.run.DateFormatString + " hh:nn";
    platform::LocalTimeCache times;
    std::string line;
    bool first = true;
    // One line at a time: a list of any length needs memory for one line only.
    while (std::getline(in, line)) {
        if (ctx.run.CancelRequested.load(std::memory_order_relaxed)) break;
        if (first) {
            first = false;
            if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);  // a UTF-8 byte order mark
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (IsBlank(line)) continue;

        const std::string path = text::CanonicalPath(line);
        if (path.empty()) continue;
        auto entry = platform::StatPath(path);
        if (!entry) continue;  // gone meanwhile

        listing::FindRecord record;
        // Names keep their on-disk spelling.
        record.Name = text::FileNamePart(path);
        record.Folder = text::ParentPath(path);
        record.SizeText =
            text::FormatSizeFixed(static_cast<int64_t>(std::min<uint64_t>(entry->size, INT64_MAX)), ctx.locale);
        record.DateText = text::FormatDate(datePattern, times.Convert(entry->mtime), ctx.locale);
        record.Bytes = static_cast<int64_t>(std::min<uint64_t>(entry->size, INT64_MAX));
        record.MTime = entry->mtime;
        rows.push_back(std::move(record));
    }
    if (in.bad()) return CannotRead(listPath, errno);
    return rows;
}

kartolin::Result<listing::Flow> ListFromFile(listing::RunContext& ctx, listing::Writer& out) {
    kartolin::Result<std::vector<listing::FindRecord>> rows = ReadListFile(ctx);
    if (!rows) return rows.error();
    if (ctx.run.CancelRequested.load()) return listing::Flow::Continue;
    return out.PrintFindList(ctx.FindTitle, *rows);
}

}  // namespace kartolin::findimport
