// WalkDirectoryView: the directory view (style 3), one DirRecord per directory.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Attributes.h"
#include "platform/Directory.h"
#include "scan/DirectoryListing.h"
#include "text/FileRoutines.h"
#include "scan/Filter.h"
#include "listing/Progress.h"
#include "scan/Sort.h"
#include "scan/Walker.h"

namespace kartolin::scan {

namespace {

class ViewWalker {
public:
    ViewWalker(listing::RunContext& ctx, std::vector<listing::DirRecord>& list) : ctx_(ctx), list_(list) {}

    void Walk(listing::Share share) {
        if (list_.empty()) return;
        Push(0, share);
        if (!Enter(frames_[0])) return;
        while (depth_ > 0) {
            Frame& frame = frames_[depth_ - 1];
            if (frame.next < frame.subdirectories.size()) {
                const std::string& name = frame.subdirectories[frame.next++];
                const listing::DirRecord& parent = list_[static_cast<std::size_t>(frame.index)];
                listing::DirRecord record;
                record.Name = name;
                record.FullPath = ChildPath(parent.FullPath, name);
                record.Level = parent.Level + 1;
                const auto child = static_cast<int32_t>(list_.size());
                list_.push_back(std::move(record));
                const listing::Share childShare = frame.childShare;
                Push(child, childShare);
                if (!Enter(frames_[depth_ - 1])) {
                    if (ctx_.progress && childShare != 0) ctx_.progress->SetProgress(childShare);
                    --depth_;  // stays with zero counts
                    if (CancelRequested(ctx_)) return;
                }
                continue;
            }
            Close(frame);
            const int32_t closed = frame.index;
            --depth_;
            if (depth_ == 0) break;
            listing::DirRecord& parent = list_[static_cast<std::size_t>(frames_[depth_ - 1].index)];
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
        listing::Share childShare = 0;
        std::vector<std::string> subdirectories;
        std::size_t next = 0;
    };

    void Push(int32_t index, listing::Share share) {
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.index = index;
        frame.share = share;
        frame.next = 0;
        frame.subdirectories.clear();
    }

    // Counts the directory's own files; false when it cannot be enumerated (or the run
    // was cancelled meanwhile).
    bool Enter(Frame& frame) {
        listing::DirRecord& record = list_[static_cast<std::size_t>(frame.index)];
        if (ctx_.progress) ctx_.progress->ShowPath(record.FullPath);
        auto reader = platform::DirectoryReader::Open(record.FullPath);
        if (!reader) {
            ReportUnreadable(ctx_, reader.error());
            return false;
        }
        while (reader->Next(entry_)) {
            if (CancelRequested(ctx_)) return false;
            if ((entry_.attributes & platform::kAttrDirectory) != 0) {
                if (!entry_.isSymlink) frame.subdirectories.push_back(entry_.name);
                continue;
            }
            if (!MatchesFilter(ctx_, entry_)) continue;
            record.Files += 1;
            record.Bytes += static_cast<int64_t>(std::min<uint64_t>(entry_.size, INT64_MAX));
        }
        if (reader->error()) ReportUnreadable(ctx_, *reader->error());
        SortNames(frame.subdirectories, ctx_.settings.OrderAZ);
        frame.childShare = listing::SplitShare(frame.share, frame.subdirectories.size());
        return true;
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
    platform::DirEntry entry_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
};

}  // namespace

void WalkDirectoryView(listing::RunContext& ctx, std::vector<listing::DirRecord>& list, listing::Share share) {
    ViewWalker(ctx, list).Walk(share);
}

}  // namespace kartolin::scan
