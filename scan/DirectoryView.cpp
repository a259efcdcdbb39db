// WalkDirectoryView: the directory view (style 3), one listing::DirRecord per directory. Worker
// threads count the directories ahead (DirectoryBlocks); this side appends the records in
// the one-thread walk order and cumulates the subtree counts.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scan/DirectoryBlocks.h"
#include "listing/Progress.h"
#include "scan/Walker.h"

namespace kartolin::scan {

namespace {

class ViewWalker {
public:
    ViewWalker(listing::RunContext& ctx, std::vector<listing::DirRecord>& list, listing::Share share)
        : ctx_(ctx),
          list_(list),
          limits_(WalkLimits(ctx.settings, ctx.run)),
          producer_(ctx, WalkKind::View, limits_.workers, {}, {}),
          blocks_(
              limits_, [this](DirectoryTask&& task, std::size_t worker) { return producer_(std::move(task), worker); },
              [&ctx] { return CancelRequested(ctx); }) {
        if (!list_.empty()) blocks_.Start(StartTask(list_.front().FullPath, share));
    }

    void Walk(int32_t index) {
        if (!Enter(index)) return;
        while (!frames_.empty()) {
            Frame& frame = frames_.back();
            if (frame.next < frame.subdirectories.size()) {
                const std::string& name = frame.subdirectories[frame.next++];
                const listing::DirRecord& parent = list_[static_cast<std::size_t>(frame.index)];
                listing::DirRecord record;
                record.Name = name;
                record.FullPath = ChildPath(parent.FullPath, name);
                record.Level = parent.Level + 1;
                const auto child = static_cast<int32_t>(list_.size());
                list_.push_back(std::move(record));
                // `frame` is gone after Enter.
                if (!Enter(child) && CancelRequested(ctx_)) return;  // a failed one stays with zero counts
                continue;
            }
            Close(frame);
            const int32_t closed = frame.index;
            frames_.pop_back();
            if (frames_.empty()) break;
            listing::DirRecord& parent = list_[static_cast<std::size_t>(frames_.back().index)];
            const listing::DirRecord& done = list_[static_cast<std::size_t>(closed)];
            parent.SubtreeFiles += done.SubtreeFiles;
            parent.SubtreeBytes += done.SubtreeBytes;
            if (CancelRequested(ctx_)) return;
        }
    }

private:
    struct Frame {
        int32_t index = 0;
        listing::Share share = 0;
        std::vector<std::string> subdirectories;
        std::size_t next = 0;
    };

    // Takes the next directory and counts its own files; false when it cannot be
    // enumerated (or the run was cancelled meanwhile).
    bool Enter(int32_t index) {
        std::optional<DirectoryBlock> block = blocks_.Next();
        if (!block) return false;
        if (ctx_.progress) ctx_.progress->ShowPath(block->path);
        if (CancelRequested(ctx_)) return false;
        for (const kartolin::Error& error : block->errors) ReportUnreadable(ctx_, error);
        const bool read = block->outcome == ReadOutcome::Read;
        // A subdirectory that cannot be read is done with its whole share.
        if (block->outcome == ReadOutcome::Failed && index != 0 && ctx_.progress && block->share != 0)
            ctx_.progress->SetProgress(block->share);
        if (read) {
            listing::DirRecord& record = list_[static_cast<std::size_t>(index)];
            record.Files = block->viewFiles;
            record.Bytes = block->viewBytes;
            frames_.push_back({index, block->share, std::move(block->subdirectories), 0});
        }
        producer_.Recycle(std::move(*block));
        return read;
    }

    void Close(const Frame& frame) {
        const listing::Share own = listing::OwnShare(frame.share, frame.subdirectories.size());
        if (ctx_.progress && own != 0) ctx_.progress->SetProgress(own);
        listing::DirRecord& record = list_[static_cast<std::size_t>(frame.index)];
        record.SubtreeFiles += record.Files;
        record.SubtreeBytes += record.Bytes;
        ctx_.totals.TotalBytes += record.Bytes;
        ctx_.totals.TotalFiles += record.Files;
        ctx_.totals.TotalDirs += 1;
    }

    listing::RunContext& ctx_;
    std::vector<listing::DirRecord>& list_;
    std::vector<Frame> frames_;
    ReadAheadLimits limits_;
    DirectoryProducer producer_;
    DirectoryReadAhead blocks_;  // last: its workers stop before the rest goes
};

}  // namespace

void WalkDirectoryView(listing::RunContext& ctx, std::vector<listing::DirRecord>& list, listing::Share share) {
    if (!list.empty()) ViewWalker(ctx, list, share).Walk(0);
}

}  // namespace kartolin::scan
