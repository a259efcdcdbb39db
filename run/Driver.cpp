/*
 * Carries one listing from a reset run state to a result, and changes the start directory.
 * RunListing opens the document, picks a record source by Format, then closes or abandons the
 * document. The sources answer with a Flow, which is Stop when the output takes no more; a
 * cancelled run is recognised by the CancelRequested flag instead, and a failed list file by
 * sourceStatus.
 */
#include "run/Driver.h"

#include <vector>

#include "findimport/FindWindowSource.h"
#include "findimport/ListFile.h"
#include "scan/Filter.h"
#include "scan/DirectoryListing.h"
#include "text/Names.h"
#include "scan/Walker.h"

namespace kartolin::run {

namespace {

using listing::Flow;

// The directory view: the whole tree is counted first, then the lines within SubLevel are
// written, each with its subtree totals.
Flow ListDirectoryView(listing::RunContext& ctx, run::Dispatcher& out) {
    const std::string& path = ctx.settings.Path;
    std::vector<listing::DirRecord> list;
    listing::DirRecord start;
    start.Name = path;
    start.FullPath = path;
    list.push_back(std::move(start));
    scan::WalkDirectoryView(ctx, list, listing::kWholeRun);

    const int32_t subLevel = ctx.settings.SubLevel;
    for (const listing::DirRecord& dir : list) {
        // A SubLevel of 0 sets no limit; with 2, a record at level 3 is skipped.
        if (dir.Level <= subLevel || subLevel == 0) {
            if (out.PrintDirectoryLine(dir) == Flow::Stop) return Flow::Stop;
        }
        // Leaving the loop still returns Continue; RunListing finds the cancellation in the flag.
        if (scan::CancelRequested(ctx)) break;
    }
    return Flow::Continue;
}

Flow Walk(listing::RunContext& ctx, run::Dispatcher& out) {
    const scan::WalkOutcome outcome = scan::WalkDirectory(ctx, out, ctx.settings.Path, listing::kWholeRun);
    return outcome == scan::WalkOutcome::Stopped ? Flow::Stop : Flow::Continue;
}

}  // namespace

RunResult RunListing(listing::RunContext& ctx, run::Dispatcher& out) {
    settings::Settings& settings = ctx.settings;
    settings::RunState& run = ctx.run;

    // An index outside kDatePatterns leaves DateFormatString as it was.
    if (settings.DateFormat >= 0 && settings.DateFormat < static_cast<int>(settings::kDatePatterns.size())) {
        run.DateFormatString = settings::kDatePatterns[static_cast<std::size_t>(settings.DateFormat)];
    }
    ctx.totals = listing::RunTotals{};
    run.CancelRequested.store(false);
    run.PageNumber = 0;

    Flow flow = out.BeginDocument();
    kartolin::Status sourceStatus;
    if (flow == Flow::Continue) {
        scan::PrepareNamePatterns(ctx);
        switch (settings.Format) {
            case settings::kDirectoryView: flow = ListDirectoryView(ctx, out); break;
            case settings::kTreeStyle:
                flow = out.PrintDirectoryHeader(settings.Path);
                if (flow == Flow::Continue) flow = Walk(ctx, out);
                break;
            case settings::kFindWindowList: flow = findimport::ListFromFindWindow(ctx, out); break;
            case settings::kListFile: {
                kartolin::Result<Flow> listed = findimport::ListFromFile(ctx, out);
                if (listed) {
                    flow = *listed;
                } else {
                    // The flow stays Continue here, so the test after the switch has to look at
                    // sourceStatus as well.
                    sourceStatus = listed.error();
                }
                break;
            }
            default:  // 0, 1, 4 and any value outside 0..6
                flow = Walk(ctx, out);
                break;
        }
    }

    RunResult result;
    // Tested first, so a run both cancelled and stopped counts as Cancelled, with its status left
    // at the default.
    if (run.CancelRequested.load()) {
        out.AbortDocument();
        result.outcome = RunOutcome::Cancelled;
    } else if (flow == Flow::Stop || !sourceStatus) {
        // Nothing more is written to an output that failed; the error is the first one.
        result.status = flow == Flow::Stop ? out.status() : sourceStatus;
        // Called after the status is read, so that nothing the abort does to the writer can change
        // the reported error.
        out.AbortDocument();
        result.outcome = RunOutcome::Failed;
    } else if (out.EndDocument() == Flow::Stop) {
        result.status = out.status();
        result.outcome = RunOutcome::Failed;
    } else {
        // EndDocument may answer Continue while the writer holds an error, so the outcome follows
        // the status. With no writer the status is Ok and the run completes.
        result.status = out.status();
        result.outcome = result.status ? RunOutcome::Completed : RunOutcome::Failed;
    }
    return result;
}

bool SetPath(settings::Settings& settings, std::string_view path) {
    // Built in a local first, so a failure leaves settings untouched and path may itself point
    // into settings.Path.
    std::string canonical = text::CanonicalPath(path);
    if (canonical.empty()) return false;
    settings.Path = std::move(canonical);
    // RunListing does not walk settings.Path for these two formats; the change makes the next run
    // list the new directory.
    if (settings.Format == settings::kFindWindowList || settings.Format == settings::kListFile) {
        settings.Format = settings::kNoSubdirectories;
    }
    return true;
}

}  // namespace kartolin::run
