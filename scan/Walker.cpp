// WalkDirectory: the block styles (0, 1, 4) and the tree style (2). Worker threads read
// the directories ahead (DirectoryBlocks); this side takes the blocks in the one-thread
// walk order and writes them, keeps the totals and the progress.
#include "scan/Walker.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scan/DirectoryBlocks.h"
#include "listing/Progress.h"

namespace kartolin::scan {

namespace {

class WalkerBase {
public:
    WalkerBase(listing::RunContext& ctx, listing::Writer& out, WalkKind kind, const std::string& root,
               listing::Share share)
        : ctx_(ctx),
          out_(out),
          limits_(WalkLimits(ctx.settings, ctx.run)),
          producer_(ctx, kind, limits_.workers, root, [&out] { return out.MakeBlockFormatter(); }),
          blocks_(
              limits_, [this](DirectoryTask&& task, std::size_t worker) { return producer_(std::move(task), worker); },
              [&ctx] { return CancelRequested(ctx); }) {
        blocks_.OnWorkersStart([this] { producer_.PrepareWorkers(); });
        blocks_.Start(StartTask(root, share));
    }

protected:
    bool ShouldStop() const { return CancelRequested(ctx_) || stopped_; }
    // Notes a writer's answer; true when the walk must end because of it.
    bool Stops(listing::Flow flow) {
        if (flow == listing::Flow::Stop) stopped_ = true;
        return stopped_;
    }

    // The next directory of the walk, reported and shown; nullopt when the walk ends.
    std::optional<DirectoryBlock> Enter() {
        std::optional<DirectoryBlock> block = blocks_.Next();
        if (!block) return block;
        if (ctx_.progress) ctx_.progress->ShowPath(block->path);
        // A cancel that came while the directory was shown stops it, as if it came while
        // the directory was read.
        if (CancelRequested(ctx_)) {
            block->outcome = ReadOutcome::Cancelled;
            return block;
        }
        for (const kartolin::Error& error : block->errors) ReportUnreadable(ctx_, error);
        return block;
    }
    void ReportShare(listing::Share share) {
        if (ctx_.progress && share != 0) ctx_.progress->SetProgress(share);
    }
    // The lines of a spilled directory, merged, in pieces of about 64 KiB; for the tree
    // style up to the next subdirectory the walk enters (returned in `walked`, not written).
    // Stop when the writer fails; a cancel ends the lines early. A scratch file that cannot
    // be read is reported like a directory that cannot be read to its end.
    listing::Flow WriteSpilled(const DirectoryBlock& block, EntrySpill::Merge& merge, bool tree, bool stopAtWalked,
                               std::optional<EntrySpill::Line>& walked) {
        constexpr std::size_t kPiece = std::size_t{64} << 10;
        walked.reset();
        std::string& piece = piece_;
        piece.clear();
        const auto flush = [&] {
            if (piece.empty()) return listing::Flow::Continue;
            const listing::Flow flow =
                tree ? out_.PrintFormattedLine(piece) : out_.PrintFormattedDirectory(block.path, block.entries, piece);
            piece.clear();
            return flow;
        };
        EntrySpill::Line line;
        while (merge.Next(line)) {
            if (stopAtWalked && line.walkable) {
                walked = line;
                break;
            }
            piece += line.text;
            if (piece.size() >= kPiece) {
                if (flush() == listing::Flow::Stop) return listing::Flow::Stop;
                if (CancelRequested(ctx_)) return listing::Flow::Continue;
            }
        }
        if (merge.error()) ReportUnreadable(ctx_, *merge.error());
        return flush();
    }

    // A block that has been written: its buffers go back to the workers.
    void Written(DirectoryBlock&& block) { producer_.Recycle(std::move(block)); }
    // Ends the walk, and the read-ahead with it (it may have ended early: cancelled, or the
    // writer stopped the run).
    WalkOutcome End() {
        blocks_.Stop();
        return stopped_ ? WalkOutcome::Stopped : WalkOutcome::Walked;
    }

    listing::RunContext& ctx_;
    listing::Writer& out_;

private:
    bool stopped_ = false;
    ReadAheadLimits limits_;
    std::string piece_;  // WriteSpilled's
    DirectoryProducer producer_;
    DirectoryReadAhead blocks_;  // last: its workers stop before the producer goes
};

// Styles 0, 1 and 4: a directory's entries are printed before its subdirectories are
// walked; the walk keeps only the number of subdirectories still to come per level.
class BlockWalker : public WalkerBase {
public:
    BlockWalker(listing::RunContext& ctx, listing::Writer& out, const std::string& root, listing::Share share)
        : WalkerBase(ctx, out, WalkKind::Blocks, root, share) {}

    WalkOutcome Walk() {
        std::vector<Open> open;  // the directories whose subdirectories are still to come
        bool root = true;
        while (std::optional<DirectoryBlock> block = Enter()) {
            if (!root) --open.back().pending;
            const ReadOutcome outcome = block->outcome;
            bool closed = outcome == ReadOutcome::Failed;  // a subdirectory that failed is done with
            if (outcome == ReadOutcome::Failed) {
                if (root) return WalkOutcome::Unreadable;
                ReportShare(block->share);  // done: it cannot be read
            } else if (outcome == ReadOutcome::Cancelled) {
                return End();
            } else {
                if (Stops(Print(*block))) return End();
                const Open self{block->subdirectories.size(), static_cast<int64_t>(block->entries), block->bytes,
                                listing::OwnShare(block->share, block->parts)};
                if (self.pending == 0) {
                    // A directory that walks no subdirectory is a leaf of the walk: it is
                    // closed at once.
                    Close(self);
                    closed = !root;
                } else {
                    open.push_back(self);
                }
            }
            root = false;
            Written(std::move(*block));
            while (!open.empty() && open.back().pending == 0) {
                Close(open.back());
                open.pop_back();
            }
            if (closed && ShouldStop()) return End();  // after each subdirectory walk
        }
        return End();
    }

private:
    listing::Flow Print(const DirectoryBlock& block) {
        if (block.spill) {
            if (out_.PrintFormattedDirectory(block.path, block.entries, block.text) == listing::Flow::Stop) {
                return listing::Flow::Stop;
            }
            EntrySpill::Merge merge(*block.spill);
            std::optional<EntrySpill::Line> none;
            if (WriteSpilled(block, merge, false, false, none) == listing::Flow::Stop) return listing::Flow::Stop;
            if (CancelRequested(ctx_)) return listing::Flow::Continue;  // the walk ends at its next look
            return out_.PrintFormattedDirectory(block.path, block.entries, block.tail);
        }
        if (block.formatted) return out_.PrintFormattedDirectory(block.path, block.entries, block.text);
        const DirectoryListing& listing = block.listing;
        return out_.PrintDirectory(block.path, listing.Records(), listing.Order(), DirectorySummary(ctx_, listing));
    }

    struct Open {
        std::size_t pending;  // subdirectories not yet entered
        int64_t files;
        int64_t bytes;
        listing::Share own;  // what it reports itself when it is done
    };

    void Close(const Open& directory) {
        ReportShare(directory.own);
        ctx_.totals.TotalBytes += directory.bytes;
        ctx_.totals.TotalFiles += directory.files;
        ctx_.totals.TotalDirs += 1;
    }
};

// Tree style: each directory keeps its listing until its last entry is printed; a
// subdirectory's record waits only until its own enumeration has started or failed.
class TreeWalker : public WalkerBase {
public:
    TreeWalker(listing::RunContext& ctx, listing::Writer& out, const std::string& root, listing::Share share)
        : WalkerBase(ctx, out, WalkKind::Tree, root, share), root_(root) {}

    WalkOutcome Walk() {
        std::optional<DirectoryBlock> first = Enter();
        if (!first) return End();  // cancelled before the start directory was read
        if (first->outcome == ReadOutcome::Failed) return WalkOutcome::Unreadable;
        if (first->outcome == ReadOutcome::Cancelled) return End();
        Push(std::move(*first));
        while (!frames_.empty()) {
            Frame& frame = frames_.back();
            const DirectoryListing& listing = frame.block.listing;
            if (frame.merge) {
                // A spilled directory: its lines up to the next subdirectory the walk enters.
                std::optional<EntrySpill::Line> walked;
                const listing::Flow flow =
                    WriteSpilled(frame.block, *frame.merge, true, Descends(frame.block.level), walked);
                if (Stops(flow) || ShouldStop()) return End();
                if (walked) {
                    if (!Descend(frame, [&] { return out_.PrintFormattedLine(walked->text); })) return End();
                    continue;  // `frame` may be gone now
                }
            } else if (frame.next < listing.count) {
                const auto index = static_cast<std::size_t>(listing.order[frame.next++]);
                const listing::FileRecord& record = listing.records[index];
                if (!Walked(frame, frame.next - 1)) {
                    // Formatted ahead, the lines up to the next walked subdirectory go out at once.
                    std::size_t last = frame.next - 1;
                    if (frame.block.formatted) {
                        while (last + 1 < listing.count && !Walked(frame, last + 1)) ++last;
                    }
                    const listing::Flow flow = PrintLines(frame.block, frame.next - 1, last, record);
                    frame.next = last + 1;
                    if (Stops(flow) || ShouldStop()) return End();
                    continue;
                }
                const auto print = [&] { return PrintLines(frame.block, frame.next - 1, frame.next - 1, record); };
                if (!Descend(frame, print)) return End();
                continue;  // `frame` and `record` may be gone now
            }
            Close(frame);
            Written(std::move(frame.block));
            frames_.pop_back();
            if (!frames_.empty() && ShouldStop()) return End();  // after each tree-list entry
        }
        return End();
    }

private:
    struct Frame {
        DirectoryBlock block;
        std::size_t next = 0;
        bool walkedAny = false;
        std::unique_ptr<EntrySpill::Merge> merge;  // a spilled directory's lines
    };

    // Enters the subdirectory whose line comes next in `frame`: `print` writes that line
    // once the subdirectory's enumeration has started (one that cannot be read is not
    // printed). False when the walk must end.
    template <class PrintLine>
    bool Descend(Frame& frame, const PrintLine& print) {
        frame.walkedAny = true;
        std::optional<DirectoryBlock> child = Enter();
        if (!child) return false;
        if (child->outcome == ReadOutcome::Failed) {
            ReportShare(child->share);  // done: it cannot be read
            Written(std::move(*child));
            return !ShouldStop();
        }
        if (Stops(print())) return false;
        if (child->outcome == ReadOutcome::Cancelled || ShouldStop()) return false;
        Push(std::move(*child));
        return true;
    }

    void Push(DirectoryBlock&& block) {
        Frame& frame = frames_.emplace_back();
        frame.block = std::move(block);
        if (frame.block.spill) frame.merge = std::make_unique<EntrySpill::Merge>(*frame.block.spill);
    }

    // True when the entry at `position` in the listing order is a subdirectory the walk enters.
    bool Walked(const Frame& frame, std::size_t position) const {
        const DirectoryListing& listing = frame.block.listing;
        return Descends(frame.block.level) && listing.walkable[static_cast<std::size_t>(listing.order[position])];
    }

    // The tree-list lines of the entries at `first` .. `last` in the listing order; without
    // formatting ahead only one, `record`.
    listing::Flow PrintLines(const DirectoryBlock& block, std::size_t first, std::size_t last,
                             const listing::FileRecord& record) {
        if (!block.formatted) return out_.PrintFileLine(root_, record);
        const std::size_t start = first == 0 ? 0 : block.lineEnds[first - 1];
        return out_.PrintFormattedLine(std::string_view(block.text).substr(start, block.lineEnds[last] - start));
    }

    bool Descends(int32_t level) const { return level < ctx_.settings.SubLevel || ctx_.settings.SubLevel == 0; }

    void Close(const Frame& frame) {
        ReportShare(frame.walkedAny ? listing::OwnShare(frame.block.share, frame.block.parts) : frame.block.share);
        const DirectoryListing& listing = frame.block.listing;
        const int64_t files = static_cast<int64_t>(listing.Listed()) - listing.directories;
        ctx_.totals.TotalBytes += listing.bytes;
        ctx_.totals.TotalFiles += files;
        if (files > 0) ctx_.totals.TotalDirs += 1;
    }

    std::string root_;
    std::vector<Frame> frames_;
};

}  // namespace

WalkOutcome WalkDirectory(listing::RunContext& ctx, listing::Writer& out, const std::string& path,
                          listing::Share share) {
    if (ctx.settings.Format == settings::kTreeStyle) return TreeWalker(ctx, out, path, share).Walk();
    return BlockWalker(ctx, out, path, share).Walk();
}

}  // namespace kartolin::scan
