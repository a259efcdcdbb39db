// One complete listing run, and the single way to change the start directory.
#pragma once

#include <string_view>

#include "run/Dispatcher.h"
#include "platform/Result.h"
#include "listing/RunContext.h"
#include "settings/Settings.h"

namespace kartolin::run {

enum class RunOutcome {
    Completed,  // EndDocument ran and the output reported no error
    Cancelled,  // CancelRequested was set: AbortDocument ran
    Failed,     // the output (or the list file) failed: `status` says why
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Completed;
    kartolin::Status status;
};

// Runs one listing by ctx.settings.Format through `out`: resets the run state and totals,
// starts the document, produces the records, and ends the document, or abandons it when
// the run is cancelled or a writer operation answers Flow::Stop. May run on a worker thread; ctx.run.CancelRequested
// may be set from anywhere.
RunResult RunListing(listing::RunContext& ctx, run::Dispatcher& out);

// Normalises `path` with CanonicalPath and makes it the start directory (a Format of 5
// or 6 becomes 0). False, with nothing changed, when the path does not resolve.
bool SetPath(settings::Settings& settings, std::string_view path);

}  // namespace kartolin::run
