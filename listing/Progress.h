// Where a run reports its progress (the progress dialog, the terminal bar, or nothing),
// and the shares it reports.
//
// The whole run is kWholeRun. A directory's share is split evenly among the
// subdirectories it walks; what the division leaves over stays with the directory
// itself. Every directory reports its own part when it is done, so the parts of a level
// add up exactly to the share above them and a finished walk has reported kWholeRun:
// a wide tree moves the bar as steadily as a deep one. Only the display rounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kartolin::listing {

using Share = uint64_t;
inline constexpr Share kWholeRun = 10'000'000'000'000'000;  // times 100 still fits

// The share of each of `parts` subdirectories of a directory with the share `share`.
constexpr Share SplitShare(Share share, std::size_t parts) { return parts == 0 ? share : share / parts; }

// What a directory reports itself when it is done: its whole share when it walks no
// subdirectory, else what the split over `parts` subdirectories leaves.
constexpr Share OwnShare(Share share, std::size_t parts) { return share - SplitShare(share, parts) * parts; }

// `done` with a finished share added, never more than the whole run.
constexpr Share AddShare(Share done, Share share) {
    return done >= kWholeRun || share >= kWholeRun - done ? kWholeRun : done + share;
}

// The part of the run done, in whole percent for a bar: rounded down, so that 100
// means the whole run; more than the whole shows 100.
constexpr int Percent(Share done) {
    if (done >= kWholeRun) return 100;
    return static_cast<int>(done * 100 / kWholeRun);
}

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // The directory being scanned; the sink shortens it to its own width.
    virtual void ShowPath(std::string_view path) = 0;
    // Adds a finished share to the bar.
    virtual void SetProgress(Share share) = 0;
};

}  // namespace kartolin::listing
