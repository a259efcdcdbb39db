// One directory read for a listing: its entries turned into records (filtered as the
// listing style wants), the order array, and the subdirectories to descend into.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Directory.h"
#include "scan/FileRecordBuilder.h"
#include "listing/Records.h"
#include "listing/RunContext.h"

namespace kartolin::scan {

struct DirectoryListing {
    std::vector<listing::FileRecord> records;             // the first `count` are this directory's entries
    std::vector<std::string> keys;                        // collation keys, parallel to records (when sorting)
    std::vector<int32_t> order;                           // listing order, `count` indices
    std::vector<unsigned char> walkable;                  // per record: a real directory (not a symlink)
    std::vector<platform::FileIdentity> identities;       // per record: what the entry is
    std::vector<std::string> subdirectories;              // names of the real subdirectories, as enumerated
    std::vector<platform::FileIdentity> subdirectoryIds;  // parallel to subdirectories
    std::size_t count = 0;
    std::size_t spilled = 0;  // entries taken away in runs (ListingRuns) before these
    int64_t bytes = 0;        // listed bytes
    int64_t directories = 0;  // listed entries that are directories (symlinked ones too)

    std::size_t Listed() const { return spilled + count; }
    std::span<const listing::FileRecord> Records() const { return {records.data(), count}; }
    std::span<const int32_t> Order() const { return {order.data(), count}; }
};

enum class ReadOutcome { Read, Failed, Cancelled };

// Takes the entries of a directory too large to hold away while it is read.
class ListingRuns {
public:
    virtual ~ListingRuns() = default;
    // `listing` holds the next run of entries, its order sorted; they are taken (written
    // elsewhere) and the listing goes on with an empty run.
    virtual void TakeRun(const DirectoryListing& listing) = 0;
};

// Enumerates the open directory `reader`, lists its entries at `level` (in tree style
// every directory is listed; otherwise directories pass the filter like files) and sorts
// the order array. Cancelled: CancelRequested was set while reading. A read error that
// ends the enumeration early stays in reader.error().
// With `runs`, a directory of more than ctx.runEntries listed entries goes to it in runs
// of that many, the last one included: the listing then holds no entries (spilled counts
// them) and the totals and subdirectories of all.
ReadOutcome ReadDirectoryListing(const listing::RunContext& ctx, FileRecordBuilder& builder,
                                 platform::DirectoryReader& reader, int32_t level, bool treeStyle,
                                 DirectoryListing& out, ListingRuns* runs = nullptr);

// The summary line of a listed directory: "<n> files, <size>".
std::string DirectorySummary(const listing::RunContext& ctx, const DirectoryListing& listing);

// Tells the run about a directory that could not be read (ctx.reportUnreadable).
void ReportUnreadable(const listing::RunContext& ctx, const kartolin::Error& error);

// The path of an entry of the directory `path`.
std::string ChildPath(const std::string& path, const std::string& name);

// True when the run must stop: cancelled by the user.
inline bool CancelRequested(const listing::RunContext& ctx) {
    return ctx.run.CancelRequested.load(std::memory_order_relaxed);
}

}  // namespace kartolin::scan
