// Builds the FileRecord of one enumerated entry. Made once per run: it fixes which texts
// the run needs (the texts of columns that are off stay empty, since no writer prints
// them) and keeps the caches that make per-entry work cheap (local time by the hour, the
// date text of the last minute seen).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Directory.h"
#include "platform/Time.h"
#include "listing/Records.h"
#include "listing/RunContext.h"

namespace kartolin::scan {

class FileRecordBuilder {
public:
    explicit FileRecordBuilder(const listing::RunContext& ctx);

    // Fills every field of `record` (reusing its buffers). When the run sorts, `collationKey`
    // receives the bytes the sort compares; otherwise it is left empty.
    void FillFileRecord(const platform::DirEntry& entry, int32_t level, listing::FileRecord& record,
                        std::string& collationKey);

    // True when OrderBy gives keys (1..5); otherwise entries stay in enumeration order.
    bool Sorts() const { return sorts_; }

private:
    const platform::LocalDateTime& LocalTimeOf(int64_t mtime);
    void FillDateText(const platform::LocalDateTime& local, std::string& out);

    const listing::RunContext& ctx_;
    bool sorts_;
    bool wantShortName_;
    bool wantSize_;
    bool wantDate_;
    bool wantAttributes_;
    bool needLocalTime_;
    bool byteOrder_;             // the collation is byte order: the fast path of the sort keys
    std::string datePattern_;    // DateFormatString + " hh:nn"
    std::string directorySize_;  // Msg::DirectorySizeMarker + three blanks

    platform::LocalTimeCache times_;
    platform::LocalDateTime local_;
    bool haveDate_ = false;
    platform::LocalDateTime dateMinute_;  // the minute of lastDateText_ (seconds 0)
    std::string lastDateText_;
};

}  // namespace kartolin::scan
