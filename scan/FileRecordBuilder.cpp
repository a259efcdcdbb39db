#include "scan/FileRecordBuilder.h"

#include <algorithm>
#include <cstdint>

#include "platform/Attributes.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "text/DateText.h"
#include "text/Names.h"
#include "text/SizeText.h"
#include "scan/Sort.h"
#include "lang/Msg.h"

namespace kartolin::scan {

using lang::Msg;

FileRecordBuilder::FileRecordBuilder(const listing::RunContext& ctx)
    : ctx_(ctx),
      sorts_(ctx.settings.OrderBy >= 1 && ctx.settings.OrderBy <= 5),
      // The JSON listing writes every value, whatever the columns.
      wantShortName_(ctx.settings.FShow[settings::kColShortName] || ctx.run.OutputKind == settings::kOutputJson),
      wantSize_(ctx.settings.FShow[settings::kColSize]),
      wantDate_(ctx.settings.FShow[settings::kColDateTime]),
      // The attributes column, the HTML and XML writers, which tell directories by their
      // "d" (links to a directory's table, the tree's directory elements), and JSON.
      wantAttributes_(ctx.settings.FShow[settings::kColAttributes] || ctx.run.OutputKind == settings::kOutputHtml ||
                      ctx.run.OutputKind == settings::kOutputXml || ctx.run.OutputKind == settings::kOutputJson),
      needLocalTime_(wantDate_ || ctx.settings.OrderBy == 4),
      byteOrder_(platform::CollationIsByteOrder()),
      datePattern_(ctx.run.DateFormatString + " hh:nn"),
      directorySize_(ctx.messages[Msg::DirectorySizeMarker] + "   ") {}

const platform::LocalDateTime& FileRecordBuilder::LocalTimeOf(int64_t mtime) {
    local_ = times_.Convert(mtime);
    return local_;
}

void FileRecordBuilder::FillDateText(const platform::LocalDateTime& local, std::string& out) {
    // Entries written in the same minute share their text.
    platform::LocalDateTime minute = local;
    minute.second = 0;
    if (!haveDate_ || minute != dateMinute_) {
        lastDateText_ = text::FormatDate(datePattern_, local, ctx_.locale);
        dateMinute_ = minute;
        haveDate_ = true;
    }
    out.assign(lastDateText_);
}

void FileRecordBuilder::FillFileRecord(const platform::DirEntry& entry, int32_t level, listing::FileRecord& record,
                                       std::string& collationKey) {
    const bool isDirectory = (entry.attributes & platform::kAttrDirectory) != 0;
    // POSIX names keep their on-disk spelling (they are case-sensitive); Windows names,
    // which are not, are shown in display case.
    if (platform::kWindowsPaths) {
        record.Name = text::DisplayCase(entry.name);
    } else {
        record.Name.assign(entry.name);
    }
    if (wantShortName_) {
        record.ShortName = platform::ToLower(entry.shortName.empty() ? entry.name : entry.shortName);
    } else {
        record.ShortName.clear();
    }
    if (!wantSize_) {
        record.SizeText.clear();
    } else if (isDirectory) {
        record.SizeText.assign(directorySize_);
    } else {
        record.SizeText = text::FormatSize(static_cast<int64_t>(std::min<uint64_t>(entry.size, INT64_MAX)),
                                           lang::SizeUnits(ctx_.messages), ctx_.locale);
    }
    static const platform::LocalDateTime kNoTime{};
    const platform::LocalDateTime& local = needLocalTime_ ? LocalTimeOf(entry.mtime) : kNoTime;
    if (wantDate_) {
        FillDateText(local, record.DateText);
    } else {
        record.DateText.clear();
    }
    if (wantAttributes_) {
        record.AttrText = text::AttributeText(entry.attributes);
    } else {
        record.AttrText.clear();
    }
    if (sorts_) {
        SortKeyInto(ctx_.settings, entry, local, record.SortKey);
        // Keys by name and MS-DOS name are in lower case already.
        SortCollationKeyInto(record.SortKey, ctx_.settings.OrderBy <= 2, byteOrder_, collationKey);
    } else {
        record.SortKey.clear();
        collationKey.clear();
    }
    record.Level = level;
    record.Bytes = isDirectory ? 0 : static_cast<int64_t>(std::min<uint64_t>(entry.size, INT64_MAX));
    record.MTime = entry.mtime;
    record.IsSymlink = entry.isSymlink;
}

}  // namespace kartolin::scan
