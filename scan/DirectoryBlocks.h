// The directories of a walk as the read-ahead produces them: what a worker needs to read
// one directory (a task) and what it hands the writer's side (a block). A worker opens the
// directory from its parent's open handle without following links, checks that it is
// still what the parent's enumeration saw and that it is none of its own ancestors (so no
// link or junction loop is entered), reads, filters, builds and sorts its entries, and
// makes the tasks of the subdirectories the walk descends into, in walk order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "listing/BlockFormatter.h"
#include "listing/Progress.h"
#include "platform/Directory.h"
#include "platform/Result.h"
#include "scan/DirectoryListing.h"
#include "scan/EntrySpill.h"
#include "scan/FileRecordBuilder.h"
#include "scan/ReadAhead.h"
#include "listing/RunContext.h"

namespace kartolin::scan {

// The identities of the directories above a task, nearest first.
struct Ancestor {
    platform::FileIdentity identity;
    std::shared_ptr<const Ancestor> up;
};

struct DirectoryTask {
    std::shared_ptr<const platform::DirectoryHandle> parent;  // null: open `path` itself
    std::string path;
    std::string name;               // in the parent
    platform::FileIdentity listed;  // what the parent's enumeration saw
    std::shared_ptr<const Ancestor> ancestors;
    int32_t level = 0;
    listing::Share share = 0;  // its progress share
};

struct DirectoryBlock {
    ReadOutcome outcome = ReadOutcome::Read;
    std::string path;
    int32_t level = 0;
    listing::Share share = 0;
    listing::Share childShare = 0;  // of each subdirectory
    std::size_t parts = 0;          // the subdirectories the share is split over
    // Block and tree styles: the listing (for block styles formatted ahead, only its
    // numbers: the records stay with the worker for the next directory).
    DirectoryListing listing;
    std::size_t entries = 0;                  // listed entries
    int64_t bytes = 0;                        // their bytes
    std::vector<std::string> subdirectories;  // walked, in walk order (block styles, view)
    int64_t viewFiles = 0;                    // directory view: the files that pass the filter
    int64_t viewBytes = 0;
    std::vector<kartolin::Error> errors;  // to report when the block is written, in order
    // Formatted ahead (when the writer offers a formatter): block styles, what the writer
    // writes for the directory; tree style, each listed entry's line in listing order,
    // line i ending at lineEnds[i].
    bool formatted = false;
    std::string text;
    std::vector<std::size_t> lineEnds;
    // A directory too large to hold (more than RunContext::runEntries listed entries, and
    // a writer that formats ahead): its lines in a spill, listing order when merged. Block
    // styles: `text` is what comes before the lines, `tail` what comes after them; tree
    // style: each line is one entry's tree-list line.
    std::unique_ptr<EntrySpill> spill;
    std::string tail;
};

// Which walk the blocks are for.
enum class WalkKind {
    Blocks,  // styles 0, 1, 4: the listing, and the subdirectories in name order
    Tree,    // style 2: every directory listed, walked in listing order
    View,    // style 3: counts only, the whole tree whatever SubLevel says
};

using DirectoryReadAhead = ReadAhead<DirectoryTask, DirectoryBlock>;

class DirectoryProducer {
public:
    // Makes one of the writer's formatters; null when the writer formats nothing ahead.
    using FormatterMaker = std::function<std::unique_ptr<listing::BlockFormatter>()>;

    // One record builder for each of the `workers` and the writer's thread, and a
    // formatter of the writer's output for each when `makeFormatter` gives one (the
    // writer's thread's now, the workers' when they start: PrepareWorkers). `root` is the
    // start directory, the path of every tree-list line. Without workers, only a spilled
    // directory is formatted by the producer.
    DirectoryProducer(const listing::RunContext& ctx, WalkKind kind, std::size_t workers, std::string root,
                      const FormatterMaker& makeFormatter);

    // Makes the workers' formatters; on the writer's thread, before the workers start.
    void PrepareWorkers();

    DirectoryReadAhead::Output operator()(DirectoryTask&& task, std::size_t worker);

    // Takes back a block that has been written, so that its buffers serve another
    // directory: the writer's side then frees nothing, and the workers allocate little.
    // Any thread.
    void Recycle(DirectoryBlock&& block);

private:
    DirectoryBlock Fresh();
    void ReadView(platform::DirectoryReader& reader, DirectoryBlock& block, std::vector<platform::FileIdentity>& ids);
    bool Descends(int32_t level) const;

    void Format(DirectoryBlock& block, const DirectoryListing& listing, std::size_t worker);
    class Runs;

    // Tree style, a spilled directory: its walked subdirectories in listing order.
    struct SpilledSubdirectory {
        std::string key;
        std::string name;
        platform::FileIdentity identity;
    };

    const listing::RunContext& ctx_;
    WalkKind kind_;
    bool formatAhead_;  // workers read ahead: every block is formatted when it can be
    std::string root_;
    std::vector<FileRecordBuilder> builders_;
    FormatterMaker makeFormatter_;                                      // empty when the writer formats nothing ahead
    std::vector<std::unique_ptr<listing::BlockFormatter>> formatters_;  // by worker; the last the writer's
    std::vector<DirectoryListing> scratch_;  // per worker: the listing of a block formatted ahead
    std::mutex spareMutex_;
    std::vector<DirectoryBlock> spare_;
    std::size_t mostSpare_;
};

// The task of the start directory.
DirectoryTask StartTask(const std::string& path, listing::Share share);

// The number of worker threads that read ahead for a walk by the Threads setting (or the
// session's RunState::ThreadsGiven): 0 is one per core; 1 reads on the writer's thread
// (no read-ahead).
std::size_t WalkWorkers(const settings::Settings& settings, const settings::RunState& run);

// The read-ahead of a walk: its workers, a window of 4 MiB and as many directories as the
// process may hold open.
ReadAheadLimits WalkLimits(const settings::Settings& settings, const settings::RunState& run);

}  // namespace kartolin::scan
