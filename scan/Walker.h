// The two directory walkers. Both walk depth-first with an explicit stack (a tree of any
// depth needs no call-stack depth), keep the run totals, feed the progress sink and stop
// when CancelRequested is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "listing/Progress.h"
#include "listing/RunContext.h"
#include "listing/Writer.h"

namespace kartolin::scan {

// Styles 0, 1, 2 and 4, from `path` (level 0) with the progress share `share`
// (listing/Progress.h: each directory reports its own part when it is done).
// Styles 0, 1, 4: one PrintDirectory per directory, in pre-order.
// Tree style: every record goes to PrintFileLine(path, record) in pre-order as soon as it
// is known to be printed: a subdirectory's record once its own enumeration has started
// (a subdirectory that cannot be enumerated is not printed), so nothing of the tree is
// collected. Also stops when the writer answers Flow::Stop.
enum class WalkOutcome {
    Walked,      // to the end, or until cancelled
    Stopped,     // the writer answered Flow::Stop
    Unreadable,  // `path` itself cannot be enumerated: nothing was written
};
WalkOutcome WalkDirectory(listing::RunContext& ctx, listing::Writer& out, const std::string& path,
                          listing::Share share);

// The directory view below list[0] (which the caller has set up, usually the start
// directory), with the whole tree counted whatever SubLevel says: appends one DirRecord
// per directory in pre-order, subdirectories in name order, and cumulates the subtree
// counts. The view's lines wait for the walk's end, when every subtree total is known.
void WalkDirectoryView(listing::RunContext& ctx, std::vector<listing::DirRecord>& list, listing::Share share);

}  // namespace kartolin::scan
