// WalkDirectory: the block styles (0, 1, 4) and the tree style (2).
#include "scan/Walker.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/DirectoryListing.h"
#include "scan/FileRecordBuilder.h"
#include "listing/Progress.h"
#include "text/SizeText.h"
#include "scan/Sort.h"
#include "lang/Msg.h"

namespace kartolin::scan {

using lang::Msg;

namespace {

class WalkerBase {
public:
    WalkerBase(listing::RunContext& ctx, listing::Writer& out) : ctx_(ctx), out_(out), builder_(ctx) {}

protected:

    bool ShouldStop() const { return CancelRequested(ctx_) || stopped_; }
    // Notes a writer's answer; true when the walk must end because of it.
    bool Stops(listing::Flow flow) {
        if (flow == listing::Flow::Stop) stopped_ = true;
        return stopped_;
    }
    WalkOutcome Outcome() const { return stopped_ ? WalkOutcome::Stopped : WalkOutcome::Walked; }
    bool Descends(int32_t level) const { return level < ctx_.settings.SubLevel || ctx_.settings.SubLevel == 0; }
    void ShowPath(const std::string& path) {
        if (ctx_.progress) ctx_.progress->ShowPath(path);
    }
    void ReportShare(listing::Share share) {
        if (ctx_.progress && share != 0) ctx_.progress->SetProgress(share);
    }

    listing::RunContext& ctx_;
    listing::Writer& out_;
    FileRecordBuilder builder_;
    bool stopped_ = false;
};

// What every walker keeps of an open directory.
struct FrameBase {
    std::string path;
    int32_t level = 0;
    listing::Share share = 0;
    listing::Share childShare = 0;
    std::size_t next = 0;  // the next entry to handle
};

// The walk's stack of open directories. Popped frames stay allocated, so the next
// directory at that depth reuses their buffers; references into the stack do not survive
// a Push.
template <class Frame>
class FrameStack {
public:
    Frame& Push(std::string path, int32_t level, listing::Share share) {
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.path = std::move(path);
        frame.level = level;
        frame.share = share;
        frame.next = 0;
        return frame;
    }
    void Pop() { --depth_; }
    std::size_t depth() const { return depth_; }
    Frame& top() { return frames_[depth_ - 1]; }
    Frame& parent() { return frames_[depth_ - 2]; }

private:
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
};

// Styles 0, 1 and 4: a directory's entries are printed and released before its
// subdirectories are walked, so one listing buffer serves the whole walk.
class BlockWalker : public WalkerBase {
public:
    using WalkerBase::WalkerBase;

    WalkOutcome Walk(const std::string& root, listing::Share share) {
        Push(root, 0, share);
        switch (Enter(frames_.top())) {
        case ReadOutcome::Failed: return WalkOutcome::Unreadable;
        case ReadOutcome::Cancelled: return Outcome();
        case ReadOutcome::Read: break;
        }
        while (frames_.depth() > 0) {
            Frame& frame = frames_.top();
            if (frame.next < frame.subdirectories.size()) {
                std::string child = ChildPath(frame.path, frame.subdirectories[frame.next++]);
                const int32_t level = frame.level + 1;
                const listing::Share childShare = frame.childShare;
                Push(std::move(child), level, childShare);
                const ReadOutcome outcome = Enter(frames_.top());
                if (outcome == ReadOutcome::Cancelled) return Outcome();
                if (outcome == ReadOutcome::Failed) {
                    ReportShare(frames_.top().share);  // done: it cannot be read
                    frames_.Pop();
                    if (ShouldStop()) return Outcome();
                }
                continue;
            }
            Close(frame);
            frames_.Pop();
            if (frames_.depth() > 0 && ShouldStop()) return Outcome();  // after each subdirectory walk
        }
        return Outcome();
    }

private:
    struct Frame : FrameBase {
        int64_t listedCount = 0;
        int64_t listedBytes = 0;
        std::vector<std::string> subdirectories;  // to walk, in name order
    };

    void Push(std::string path, int32_t level, listing::Share share) {
        frames_.Push(std::move(path), level, share).subdirectories.clear();
    }

    ReadOutcome Enter(Frame& frame) {
        ShowPath(frame.path);
        const ReadOutcome outcome = ReadDirectoryListing(ctx_, builder_, frame.path, frame.level, false, listing_);
        if (outcome != ReadOutcome::Read) return outcome;

        frame.listedCount = static_cast<int64_t>(listing_.count);
        frame.listedBytes = listing_.bytes;
        if (Stops(out_.PrintDirectory(frame.path, listing_.Records(), listing_.Order(), Summary(frame)))) {
            return ReadOutcome::Cancelled;
        }

        if (Descends(frame.level) && ctx_.settings.Format != settings::kNoSubdirectories) {
            frame.subdirectories.swap(listing_.subdirectories);
            SortNames(frame.subdirectories, ctx_.settings.OrderAZ);
            frame.childShare = listing::SplitShare(frame.share, frame.subdirectories.size());
        }
        return ReadOutcome::Read;
    }

    std::string Summary(const Frame& frame) const {
        std::string summary = std::to_string(frame.listedCount);
        summary += ' ';
        summary += ctx_.messages[frame.listedCount == 1 ? Msg::FileSingular : Msg::FilesPlural];
        summary += ", ";
        summary += text::FormatSize(frame.listedBytes, lang::SizeUnits(ctx_.messages), ctx_.locale);
        return summary;
    }

    void Close(const Frame& frame) {
        ReportShare(listing::OwnShare(frame.share, frame.subdirectories.size()));
        ctx_.totals.TotalBytes += frame.listedBytes;
        ctx_.totals.TotalFiles += frame.listedCount;
        ctx_.totals.TotalDirs += 1;
    }

    DirectoryListing listing_;
    FrameStack<Frame> frames_;
};

// Tree style: each directory keeps its listing until its last entry is printed; a
// subdirectory's record waits only until its own enumeration has started or failed.
class TreeWalker : public WalkerBase {
public:
    using WalkerBase::WalkerBase;

    WalkOutcome Walk(const std::string& root, listing::Share share) {
        root_ = root;
        Push(root, 0, share);
        switch (Enter(frames_.top())) {
        case ReadOutcome::Failed: return WalkOutcome::Unreadable;
        case ReadOutcome::Cancelled: return Outcome();
        case ReadOutcome::Read: break;
        }
        while (frames_.depth() > 0) {
            Frame& frame = frames_.top();
            if (frame.next < frame.listing.count) {
                const auto index = static_cast<std::size_t>(frame.listing.order[frame.next++]);
                const listing::FileRecord& record = frame.listing.records[index];
                if (!frame.descends || !frame.listing.walkable[index]) {
                    if (Stops(out_.PrintFileLine(root_, record)) || ShouldStop()) return Outcome();
                    continue;
                }
                frame.walkedAny = true;
                const std::string child = ChildPath(frame.path, record.Name);
                const int32_t level = frame.level + 1;
                const listing::Share childShare = frame.childShare;
                Push(child, level, childShare);
                // `frame` and `record` may have moved with the stack; use indices.
                Frame& parent = frames_.parent();
                const listing::FileRecord& pending = parent.listing.records[index];
                const ReadOutcome outcome = Enter(frames_.top());
                if (outcome == ReadOutcome::Failed) {
                    ReportShare(frames_.top().share);  // done: it cannot be read
                    frames_.Pop();  // not printed: its walk failed
                    if (ShouldStop()) return Outcome();
                    continue;
                }
                if (Stops(out_.PrintFileLine(root_, pending))) return Outcome();
                if (outcome == ReadOutcome::Cancelled || ShouldStop()) return Outcome();
                continue;
            }
            Close(frame);
            frames_.Pop();
            if (frames_.depth() > 0 && ShouldStop()) return Outcome();  // after each tree-list entry
        }
        return Outcome();
    }

private:
    struct Frame : FrameBase {
        bool descends = false;
        bool walkedAny = false;
        DirectoryListing listing;
    };

    void Push(std::string path, int32_t level, listing::Share share) {
        frames_.Push(std::move(path), level, share).walkedAny = false;
    }

    ReadOutcome Enter(Frame& frame) {
        ShowPath(frame.path);
        const ReadOutcome outcome = ReadDirectoryListing(ctx_, builder_, frame.path, frame.level, true, frame.listing);
        if (outcome != ReadOutcome::Read) return outcome;
        frame.descends = Descends(frame.level);
        frame.childShare = listing::SplitShare(frame.share, frame.listing.subdirectories.size());
        return ReadOutcome::Read;
    }

    void Close(const Frame& frame) {
        ReportShare(frame.walkedAny ? listing::OwnShare(frame.share, frame.listing.subdirectories.size()) : frame.share);
        const int64_t files = static_cast<int64_t>(frame.listing.count) - frame.listing.directories;
        ctx_.totals.TotalBytes += frame.listing.bytes;
        ctx_.totals.TotalFiles += files;
        if (files > 0) ctx_.totals.TotalDirs += 1;
    }

    std::string root_;
    FrameStack<Frame> frames_;
};

}  // namespace

WalkOutcome WalkDirectory(listing::RunContext& ctx, listing::Writer& out, const std::string& path,
                          listing::Share share) {
    if (ctx.settings.Format == settings::kTreeStyle) return TreeWalker(ctx, out).Walk(path, share);
    return BlockWalker(ctx, out).Walk(path, share);
}

}  // namespace kartolin::scan
