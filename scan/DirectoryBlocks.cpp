#include "scan/DirectoryBlocks.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/Attributes.h"
#include "scan/Filter.h"
#include "scan/Sort.h"

namespace kartolin::scan {

namespace {

// The message of a directory that leads back to one above it.
kartolin::Error Loop(const std::string& path) { return kartolin::FailureError(Failure::Loop, path, {}, 0, false); }

bool IsAncestor(const Ancestor* ancestor, const platform::FileIdentity& identity) {
    if (!identity.known) return false;
    for (; ancestor; ancestor = ancestor->up.get()) {
        if (ancestor->identity == identity) return true;
    }
    return false;
}

kartolin::Result<platform::DirectoryReader> OpenTask(const DirectoryTask& task, const std::string& path) {
    if (!task.parent) return platform::DirectoryReader::Open(path);
    return platform::DirectoryReader::OpenChild(*task.parent, task.name, path, task.listed);
}

// A huge directory's buffers are not kept for the small ones that follow.
constexpr std::size_t kMostRecords = 4096;

// Gives back the memory of a listing that held a huge directory.
void Release(DirectoryListing& listing) {
    if (listing.records.size() <= kMostRecords) return;
    listing.records = {};
    listing.keys = {};
    listing.order = {};
    listing.walkable = {};
    listing.identities = {};
}

// The heap bytes of a text beyond what the string object holds itself.
std::size_t HeapOf(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

// What a block weighs in the read-ahead window: the memory it holds.
std::size_t WeightOf(const DirectoryBlock& block) {
    const DirectoryListing& listing = block.listing;
    std::size_t bytes = sizeof(DirectoryBlock) + HeapOf(block.path);
    bytes += listing.records.capacity() * sizeof(listing::FileRecord) + listing.keys.capacity() * sizeof(std::string);
    bytes +=
        listing.order.capacity() * sizeof(int32_t) + listing.identities.capacity() * sizeof(platform::FileIdentity);
    for (std::size_t i = 0; i < listing.count; ++i) {
        const listing::FileRecord& record = listing.records[i];
        bytes += HeapOf(record.Name) + HeapOf(record.ShortName) + HeapOf(record.SortKey) + HeapOf(record.SizeText) +
                 HeapOf(record.DateText) + HeapOf(listing.keys[i]);
    }
    for (const std::string& name : block.subdirectories) bytes += sizeof(std::string) + HeapOf(name);
    bytes += HeapOf(block.text) + HeapOf(block.tail) + block.lineEnds.capacity() * sizeof(std::size_t);
    if (block.spill) {
        // Each spill holds a descriptor and room on disk: a share of its file counts too,
        // so that the window holds few of them.
        constexpr std::size_t kSpillWeight = std::size_t{64} << 10;
        bytes += kSpillWeight + static_cast<std::size_t>(block.spill->fileBytes() / 4) + block.spill->memoryBytes();
    }
    return bytes;
}

}  // namespace

DirectoryProducer::DirectoryProducer(const listing::RunContext& ctx, WalkKind kind, std::size_t workers,
                                     std::string root, const FormatterMaker& makeFormatter)
    : ctx_(ctx),
      kind_(kind),
      formatAhead_(workers > 0),
      root_(std::move(root)),
      formatters_(workers + 1),
      mostSpare_(4 * workers + 16) {
    // Worker `workers` is the writer's thread (ReadAheadScheduler::Producer).
    builders_.reserve(workers + 1);
    for (std::size_t i = 0; i <= workers; ++i) builders_.emplace_back(ctx);
    if (makeFormatter && kind != WalkKind::View) {
        formatters_.back() = makeFormatter();
        if (formatters_.back()) makeFormatter_ = makeFormatter;
    }
    // A block formatted ahead carries its text: its listing is made in the worker's own.
    if (kind == WalkKind::Blocks && formatAhead_ && makeFormatter_) scratch_.resize(workers + 1);
}

void DirectoryProducer::PrepareWorkers() {
    if (!makeFormatter_) return;
    for (std::size_t i = 0; i + 1 < formatters_.size(); ++i) {
        if (!formatters_[i]) formatters_[i] = makeFormatter_();
        // A writer that gave the writer's thread a formatter gives every worker one.
        if (!formatters_[i]) throw std::logic_error("the writer gave no formatter for a worker");
    }
}

void DirectoryProducer::Recycle(DirectoryBlock&& block) {
    // A huge directory's buffers are not kept for the small ones that follow.
    if (block.listing.records.size() > kMostRecords) return;
    block.spill.reset();  // its scratch file closes now
    const std::lock_guard lock(spareMutex_);
    if (spare_.size() < mostSpare_) spare_.push_back(std::move(block));
}

DirectoryBlock DirectoryProducer::Fresh() {
    DirectoryBlock block;
    {
        const std::lock_guard lock(spareMutex_);
        if (spare_.empty()) return block;
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    block.outcome = ReadOutcome::Read;
    block.subdirectories.clear();
    block.viewFiles = 0;
    block.viewBytes = 0;
    block.entries = 0;
    block.bytes = 0;
    block.errors.clear();
    block.parts = 0;
    block.formatted = false;
    block.text.clear();
    block.lineEnds.clear();
    block.spill.reset();
    block.tail.clear();
    return block;
}

// Formats each run of a directory too large to hold into the block's spill.
class DirectoryProducer::Runs final : public ListingRuns {
public:
    Runs(DirectoryProducer& producer, DirectoryBlock& block, std::size_t worker)
        : producer_(producer), block_(block), formatter_(*producer.formatters_[worker]) {}

    void TakeRun(const DirectoryListing& listing) override {
        const bool tree = producer_.kind_ == WalkKind::Tree;
        if (!block_.spill) {
            block_.spill = std::make_unique<EntrySpill>(producer_.ctx_.settings.OrderAZ);
            if (!tree) formatter_.FormatDirectoryStart(block_.path, block_.text);
        }
        for (const int32_t index : listing.Order()) {
            const auto i = static_cast<std::size_t>(index);
            const listing::FileRecord& record = listing.records[i];
            line_.clear();
            if (tree) {
                formatter_.FormatFileLine(producer_.root_, record, line_);
            } else {
                formatter_.FormatDirectoryEntry(block_.path, record, line_);
            }
            // An unsorted listing has empty keys: the merge keeps the order read.
            const std::string& key = listing.keys[i];
            const bool walkable = listing.walkable[i] != 0;
            block_.spill->Add(key, walkable, line_);
            if (tree && walkable) subdirectories.push_back({key, record.Name, listing.identities[i]});
        }
        block_.spill->EndRun();
    }

    // Tree style: the walked subdirectories of all runs, in listing order.
    std::vector<SpilledSubdirectory> subdirectories;

private:
    DirectoryProducer& producer_;
    DirectoryBlock& block_;
    listing::BlockFormatter& formatter_;
    std::string line_;
};

void DirectoryProducer::Format(DirectoryBlock& block, const DirectoryListing& listing, std::size_t worker) {
    if (block.spill) {
        // Its lines are formatted; the block's own text is what surrounds them.
        if (kind_ == WalkKind::Blocks) {
            formatters_[worker]->FormatDirectoryEnd(DirectorySummary(ctx_, listing), block.tail);
        }
        block.formatted = true;
        return;
    }
    if (!formatAhead_ || !makeFormatter_ || kind_ == WalkKind::View) return;
    listing::BlockFormatter& formatter = *formatters_[worker];
    if (kind_ == WalkKind::Blocks) {
        formatter.FormatDirectory(block.path, listing.Records(), listing.Order(), DirectorySummary(ctx_, listing),
                                  block.text);
    } else {
        block.lineEnds.reserve(listing.count);
        for (const int32_t i : listing.Order()) {
            formatter.FormatFileLine(root_, listing.records[static_cast<std::size_t>(i)], block.text);
            block.lineEnds.push_back(block.text.size());
        }
    }
    block.formatted = true;
}

bool DirectoryProducer::Descends(int32_t level) const {
    if (kind_ == WalkKind::View) return true;
    if (kind_ == WalkKind::Blocks && ctx_.settings.Format == settings::kNoSubdirectories) return false;
    return level < ctx_.settings.SubLevel || ctx_.settings.SubLevel == 0;
}

void DirectoryProducer::ReadView(platform::DirectoryReader& reader, DirectoryBlock& block,
                                 std::vector<platform::FileIdentity>& ids) {
    platform::DirEntry entry;
    while (reader.Next(entry)) {
        if (CancelRequested(ctx_)) {
            block.outcome = ReadOutcome::Cancelled;
            return;
        }
        if ((entry.attributes & platform::kAttrDirectory) != 0) {
            if (!entry.isSymlink) {
                block.subdirectories.push_back(entry.name);
                ids.push_back(entry.identity);
            }
            continue;
        }
        if (!MatchesFilter(ctx_, entry)) continue;
        block.viewFiles += 1;
        block.viewBytes += static_cast<int64_t>(std::min<uint64_t>(entry.size, INT64_MAX));
    }
}

DirectoryReadAhead::Output DirectoryProducer::operator()(DirectoryTask&& task, std::size_t worker) {
    DirectoryReadAhead::Output out;
    out.block = Fresh();
    DirectoryBlock& block = out.block;
    block.path = std::move(task.path);
    block.level = task.level;
    block.share = task.share;
    block.childShare = task.share;

    auto reader = OpenTask(task, block.path);
    task.parent.reset();  // the last child opened from it closes the parent's handle
    if (!reader) {
        block.outcome = ReadOutcome::Failed;
        block.errors.push_back(reader.error());
        out.bytes = WeightOf(block);
        return out;
    }
    const platform::FileIdentity identity = reader->identity();
    if (IsAncestor(task.ancestors.get(), identity)) {
        block.outcome = ReadOutcome::Failed;
        block.errors.push_back(Loop(block.path));
        out.bytes = WeightOf(block);
        return out;
    }

    // The subdirectories to walk, in walk order, with what the enumeration saw of them.
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> ids;
    if (kind_ == WalkKind::View) {
        ReadView(*reader, block, ids);
        names = std::move(block.subdirectories);
        block.subdirectories.clear();
    }
    // A block formatted ahead carries its text, not its records.
    DirectoryListing& listing = scratch_.empty() ? block.listing : scratch_[worker];
    // A directory too large to hold goes to a spill, where the writer formats ahead.
    std::optional<Runs> runs;
    if (kind_ != WalkKind::View && makeFormatter_) runs.emplace(*this, block, worker);
    if (kind_ != WalkKind::View) {
        block.outcome = ReadDirectoryListing(ctx_, builders_[worker], *reader, block.level, kind_ == WalkKind::Tree,
                                             listing, runs ? &*runs : nullptr);
        block.entries = listing.Listed();
        block.bytes = listing.bytes;
    }
    if (reader->error()) block.errors.push_back(*reader->error());
    if (block.outcome == ReadOutcome::Cancelled) {
        out.bytes = WeightOf(block);
        return out;
    }

    if (Descends(block.level)) {
        if (kind_ == WalkKind::Tree && block.spill) {
            // Each run's subdirectories are in listing order; a stable sort of them all
            // by the same keys gives the order of the merged lines.
            std::vector<SpilledSubdirectory>& walked = runs->subdirectories;
            std::vector<std::string> keys;
            keys.reserve(walked.size());
            for (SpilledSubdirectory& subdirectory : walked) keys.push_back(std::move(subdirectory.key));
            std::vector<int32_t> order(walked.size());
            std::iota(order.begin(), order.end(), 0);
            if (builders_[worker].Sorts()) SortEntries(keys, order, ctx_.settings.OrderAZ);
            for (const int32_t i : order) {
                block.subdirectories.push_back(std::move(walked[static_cast<std::size_t>(i)].name));
                ids.push_back(walked[static_cast<std::size_t>(i)].identity);
            }
        } else if (kind_ == WalkKind::Tree) {
            for (std::size_t i = 0; i < listing.count; ++i) {
                const auto index = static_cast<std::size_t>(listing.order[i]);
                if (!listing.walkable[index]) continue;
                block.subdirectories.push_back(listing.records[index].Name);
                ids.push_back(listing.identities[index]);
            }
        } else {
            if (kind_ == WalkKind::Blocks) {
                names = std::move(listing.subdirectories);
                ids = std::move(listing.subdirectoryIds);
            }
            const std::vector<int32_t> order = NameOrder(names, ctx_.settings.OrderAZ);
            block.subdirectories.reserve(names.size());
            std::vector<platform::FileIdentity> sortedIds;
            sortedIds.reserve(names.size());
            for (int32_t i : order) {
                block.subdirectories.push_back(std::move(names[static_cast<std::size_t>(i)]));
                sortedIds.push_back(ids[static_cast<std::size_t>(i)]);
            }
            ids = std::move(sortedIds);
        }
    }
    // Tree style: the walked subdirectories' counts are known only from the listing; the
    // split follows every real subdirectory, walked or not, as the one-thread walk did.
    const std::size_t parts =
        kind_ == WalkKind::Tree ? block.listing.subdirectories.size() : block.subdirectories.size();
    block.parts = parts;
    block.childShare = listing::SplitShare(block.share, parts);

    if (!block.subdirectories.empty()) {
        auto handle = std::make_shared<const platform::DirectoryHandle>(reader->Keep());
        auto self = std::make_shared<const Ancestor>(Ancestor{identity, std::move(task.ancestors)});
        out.children.reserve(block.subdirectories.size());
        for (std::size_t i = 0; i < block.subdirectories.size(); ++i) {
            DirectoryTask child;
            child.parent = handle;
            child.path = ChildPath(block.path, block.subdirectories[i]);
            child.name = block.subdirectories[i];
            child.listed = ids[i];
            child.ancestors = self;
            child.level = block.level + 1;
            child.share = block.childShare;
            out.children.push_back(std::move(child));
        }
    }
    Format(block, listing, worker);
    if (block.spill) Release(listing);
    out.bytes = WeightOf(block);
    return out;
}

DirectoryTask StartTask(const std::string& path, listing::Share share) {
    DirectoryTask task;
    task.path = path;
    task.share = share;
    return task;
}

std::size_t WalkWorkers(const settings::Settings& settings, const settings::RunState& run) {
    const int32_t threads = run.ThreadsGiven >= 0 ? run.ThreadsGiven : settings.Threads;
    if (threads > 0) return static_cast<std::size_t>(threads);
    return platform::AvailableCores();
}

ReadAheadLimits WalkLimits(const settings::Settings& settings, const settings::RunState& run) {
    ReadAheadLimits limits;
    const std::size_t workers = WalkWorkers(settings, run);
    limits.workers = workers > 1 ? workers : 0;
    limits.windowBytes = std::size_t{4} << 20;
    // Each directory in the window may hold a handle until its subdirectories are opened,
    // and so may each directory on the writer's path; leave room for both and the rest.
    const std::size_t open = platform::OpenHandleLimit();
    limits.windowNodes = std::clamp<std::size_t>(open > 512 ? (open - 256) / 2 : 16, 16, 4096);
    return limits;
}

}  // namespace kartolin::scan
