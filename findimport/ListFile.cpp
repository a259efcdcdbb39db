#include "findimport/ListFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "lang/ErrorText.h"
#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "text/DateText.h"
#include "text/Encoding.h"
#include "text/FileRoutines.h"
#include "text/Names.h"
#include "text/SizeText.h"

namespace kartolin::findimport {

using lang::Msg;

namespace {

constexpr std::size_t kMaxLine = 64 * 1024;  // bytes of a line that are used

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The lines of a list file as they are read: a UTF-16 file (by its byte-order mark) in
// UTF-8, else the bytes as they are (a Linux name need not be UTF-8).
class ListLines {
public:
    explicit ListLines(platform::InputStream input) : input_(std::move(input)) {}

    // The next line without its line end; false at the end of the file or on Cancel.
    // `cut` tells that the line was longer than kMaxLine and only its start is given.
    kartolin::Result<bool> Next(std::string& line, bool& cut, const std::atomic<bool>& cancel) {
        line.clear();
        cut = false;
        for (;;) {
            const std::size_t end = pending_.find('\n', scanned_);
            if (end != std::string::npos) {
                line.append(pending_, 0, std::min(end, kMaxLine - std::min(line.size(), kMaxLine)));
                cut = cut || skipping_ || end > kMaxLine;
                pending_.erase(0, end + 1);
                scanned_ = 0;
                skipping_ = false;
                Finish(line);
                return true;
            }
            if (pending_.size() > kMaxLine) {
                // The rest of an overlong line is read and dropped up to its end.
                if (!skipping_) line.assign(pending_, 0, kMaxLine);
                skipping_ = true;
                pending_.clear();
            }
            scanned_ = pending_.size();
            if (ended_) {
                if (pending_.empty() && !skipping_) return false;
                if (!skipping_) line = std::exchange(pending_, {});
                cut = skipping_;
                skipping_ = false;
                pending_.clear();
                Finish(line);
                return true;
            }
            kartolin::Result<std::size_t> n = input_.Read(buffer_, sizeof buffer_, cancel);
            if (!n) return n.error();
            if (cancel.load(std::memory_order_relaxed)) return false;
            if (*n == 0) {
                ended_ = true;
                if (utf16_ && odd_) pending_ += Convert(std::string_view());
                continue;
            }
            std::string_view bytes(buffer_, *n);
            if (first_) {
                first_ = false;
                const text::ByteOrderMark mark = text::ByteOrderMarkOf(bytes);
                utf16_ = mark == text::ByteOrderMark::Utf16LittleEndian || mark == text::ByteOrderMark::Utf16BigEndian;
                bigEndian_ = mark == text::ByteOrderMark::Utf16BigEndian;
                bytes.remove_prefix(text::ByteOrderMarkLength(mark));
            }
            pending_ += utf16_ ? Convert(bytes) : std::string(bytes);
        }
    }

private:
    // UTF-16 bytes to UTF-8, keeping an odd last byte for the next read.
    std::string Convert(std::string_view bytes) {
        std::string units = odd_ ? std::string(1, *odd_) : std::string();
        odd_.reset();
        units.append(bytes);
        if (units.size() % 2 != 0) {
            odd_ = units.back();
            units.pop_back();
        }
        return text::Utf16ToUtf8(units, bigEndian_);
    }

    static void Finish(std::string& line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }

    platform::InputStream input_;
    char buffer_[65536];
    std::string pending_;
    std::size_t scanned_ = 0;  // pending_ holds no line end before this
    bool skipping_ = false;    // within an overlong line
    bool ended_ = false;
    bool first_ = true;
    bool utf16_ = false;
    bool bigEndian_ = false;
    std::optional<char> odd_;
};

}  // namespace

kartolin::Result<std::vector<listing::FindRecord>> ReadListFile(const listing::RunContext& ctx) {
    const std::string& listPath = ctx.settings.Path;
    std::vector<listing::FindRecord> rows;

    kartolin::Result<platform::InputStream> input = platform::InputStream::Open(listPath);
    if (!input) return input.error();
    ListLines lines(std::move(input).value());

    // What the list holds that cannot be used is said, line by line; the list goes on.
    const auto report = [&](Msg message, std::size_t number, std::string_view line) {
        if (!ctx.reportUnreadable) return;
        ctx.reportUnreadable(
            kartolin::Error{lang::FillIn(ctx.messages[message], {listPath, std::to_string(number), line})});
    };

    const std::string datePattern = ctx.run.DateFormatString + " hh:nn";
    platform::LocalTimeCache times;
    text::FolderNames folders;
    std::string line;
    bool cut = false;
    for (std::size_t number = 1;; ++number) {
        kartolin::Result<bool> more = lines.Next(line, cut, ctx.run.CancelRequested);
        if (!more) return more.error();
        if (!*more) break;
        if (cut) report(Msg::ListFileLineCut, number, {});
        if (IsBlank(line)) continue;

        // The path as written when it names something; the on-disk spelling, a match
        // regardless of case or of wildcards only when it does not.
        // A line that is not UTF-8 and names nothing as it is was written on Windows, in the
        // ANSI code page.
        std::string path = text::CanonicalPath(line, folders);
        if (path.empty() && !text::IsValidUtf8(line)) {
            line = text::Utf8OrAnsi(line);
            path = text::CanonicalPath(line, folders);
        }
        auto entry = path.empty() ? kartolin::Result<platform::DirEntry>(kartolin::Error{}) : platform::StatPath(path);
        if (!entry) {
            report(Msg::ListFileLineNamesNothing, number, line);
            continue;
        }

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
    return rows;
}

kartolin::Result<listing::Flow> ListFromFile(listing::RunContext& ctx, listing::Writer& out) {
    kartolin::Result<std::vector<listing::FindRecord>> rows = ReadListFile(ctx);
    if (!rows) return rows.error();
    if (ctx.run.CancelRequested.load()) return listing::Flow::Continue;
    return out.PrintFindList(ctx.FindTitle, *rows);
}

}  // namespace kartolin::findimport
