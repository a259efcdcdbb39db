/*
 * Turns the entries of one open directory into a DirectoryListing that can be reused for the next
 * one. records and keys are refilled by index and do not shrink here, so count tells how many are
 * valid, while walkable and identities are rebuilt by appending. When runs are passed, full
 * batches are sorted, handed over and forgotten, and only the totals and subdirectories keep
 * growing.
 */
#include "scan/DirectoryListing.h"

#include <algorithm>
#include <numeric>

#include "platform/Attributes.h"
#include "text/FileRoutines.h"
#include "scan/Filter.h"
#include "scan/Sort.h"
#include "text/SizeText.h"

namespace kartolin::scan {

namespace {

void SortListing(const listing::RunContext& ctx, const FileRecordBuilder& builder, DirectoryListing& out) {
    out.order.resize(out.count);
    std::iota(out.order.begin(), out.order.end(), 0);
    if (builder.Sorts() && out.count >= 2) {
        // Only the first count keys go to the sort, since keys may still hold strings from an
        // earlier, larger directory or run.
        SortEntries(std::span<const std::string>(out.keys.data(), out.count), out.order, ctx.settings.OrderAZ);
    }
}

void TakeRun(const listing::RunContext& ctx, const FileRecordBuilder& builder, ListingRuns& runs,
             DirectoryListing& out) {
    SortListing(ctx, builder, out);
    runs.TakeRun(out);
    out.spilled += out.count;
    out.count = 0;
    // These two are filled by appending; left uncleared, they would no longer line up with
    // records, which restart at index 0.
    out.walkable.clear();
    out.identities.clear();
}

}  // namespace

ReadOutcome ReadDirectoryListing(const listing::RunContext& ctx, FileRecordBuilder& builder,
                                 platform::DirectoryReader& reader, int32_t level, bool treeStyle,
                                 DirectoryListing& out, ListingRuns* runs) {
    out.count = 0;
    out.spilled = 0;
    out.bytes = 0;
    out.directories = 0;
    out.subdirectories.clear();
    out.subdirectoryIds.clear();
    out.walkable.clear();
    out.identities.clear();

    platform::DirEntry entry;
    while (reader.Next(entry)) {
        // On cancel the order array has not been rebuilt for the current count, so Order() must
        // not be used then.
        if (CancelRequested(ctx)) return ReadOutcome::Cancelled;
        const bool isDirectory = (entry.attributes & platform::kAttrDirectory) != 0;
        // Symlinked directories are listed but never walked: no cycles, nothing twice.
        const bool walkable = isDirectory && !entry.isSymlink;
        // Collected before the filter, so a directory that the filter hides is still among those
        // to descend into.
        if (walkable) {
            out.subdirectories.push_back(entry.name);
            out.subdirectoryIds.push_back(entry.identity);
        }
        const bool listed = (treeStyle && isDirectory) || MatchesFilter(ctx, entry);
        if (!listed) continue;

        if (out.count == out.records.size()) {
            out.records.emplace_back();
            out.keys.emplace_back();
        }
        builder.FillFileRecord(entry, level, out.records[out.count], out.keys[out.count]);
        out.walkable.push_back(walkable ? 1 : 0);
        out.identities.push_back(entry.identity);
        ++out.count;
        out.bytes += static_cast<int64_t>(std::min<uint64_t>(entry.size, INT64_MAX));
        if (isDirectory) ++out.directories;
        if (runs && out.count >= ctx.runEntries) TakeRun(ctx, builder, *runs, out);
    }
    SortListing(ctx, builder, out);
    // With runEntries 1000, 2500 listed entries leave as runs of 1000, 1000 and 500; 2000 leave no
    // empty third run, and 400 stay in the listing because nothing was spilled before them.
    if (runs && out.spilled > 0 && out.count > 0) TakeRun(ctx, builder, *runs, out);
    return ReadOutcome::Read;
}

std::string DirectorySummary(const listing::RunContext& ctx, const DirectoryListing& listing) {
    const auto count = static_cast<int64_t>(listing.Listed());
    std::string summary = std::to_string(count);
    summary += ' ';
    summary += ctx.messages[count == 1 ? 113 : 114];
    summary += ", ";
    summary += text::FormatSize(listing.bytes, lang::SizeUnits(ctx.messages), ctx.locale);
    return summary;
}

void ReportUnreadable(const listing::RunContext& ctx, const kartolin::Error& error) {
    if (ctx.reportUnreadable) ctx.reportUnreadable(error);
}

std::string ChildPath(const std::string& path, const std::string& name) {
    std::string child = text::AddBackslash(path);
    child += name;
    return child;
}

}  // namespace kartolin::scan
