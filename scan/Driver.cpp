/*
 * Runs one listing from start to end: it resets the totals, run state and lists in the context,
 * opens the document, feeds it from the source that settings.Format picks, and closes or aborts
 * it. The shared context carries the settings in and the directory records from the walk to the
 * printing. If the document cannot be opened, no source is started. A separate function changes
 * the path to list.
 */
#include "scan/Driver.h"

#include "findimport/FindWindowSource.h"
#include "findimport/ListFile.h"
#include "scan/Filter.h"
#include "scan/DirectoryListing.h"
#include "scan/Names.h"
#include "scan/Walker.h"

namespace mdlScan {

namespace {

void ListDirectoryView(RunContext& ctx, mdlPrint::Dispatcher& out) {
    const std::string& path = ctx.settings.Path;
    auto& list = ctx.lists.DirList;
    list.clear();
    DirRecord start;
    start.Name = path;
    start.FullPath = path;
    list.push_back(std::move(start));
    WalkDirectoryView(ctx, 0, 100);

    // The limit is applied while printing: with SubLevel 2, records of level 3 and deeper are
    // skipped, and 0 sets no limit.
    const int32_t subLevel = ctx.settings.SubLevel;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Level <= subLevel || subLevel == 0) out.PrintDirectoryLine(static_cast<int32_t>(i));
        if (CancelRequested(ctx)) break;
    }
}

}  // namespace

RunResult RunListing(RunContext& ctx, mdlPrint::Dispatcher& out) {
    mdlVars::Settings& settings = ctx.settings;
    mdlVars::RunState& run = ctx.run;

    // An index outside the pattern table leaves DateFormatString as it was.
    if (settings.DateFormat >= 0 && settings.DateFormat < static_cast<int>(mdlVars::kDatePatterns.size())) {
        run.DateFormatString = mdlVars::kDatePatterns[static_cast<std::size_t>(settings.DateFormat)];
    }
    ctx.totals = RunTotals{};
    run.CancelRequested.store(false);
    run.PageNumber = 0;
    ctx.lists.TreeList.clear();
    ctx.lists.DirList.clear();
    ctx.lists.FindList.clear();

    out.BeginDocument();
    kartolin::Status sourceStatus;
    if (out.status()) {
        PrepareNamePatterns(ctx);
        switch (settings.Format) {
        case mdlVars::kDirectoryView:
            ListDirectoryView(ctx, out);
            break;
        case mdlVars::kTreeStyle:
            out.PrintDirectoryHeader(settings.Path);
            WalkDirectory(ctx, out, settings.Path, 100);
            break;
        case mdlVars::kFindWindowList:
            mdlFind::ListFromFindWindow(ctx, out);
            break;
        case mdlVars::kListFile:
            sourceStatus = mdlFind::ListFromFile(ctx, out);
            break;
        default:  // 0, 1, 4 and any value outside 0..6
            WalkDirectory(ctx, out, settings.Path, 100);
            break;
        }
    }

    RunResult result;
    // Cancellation is tested first, so a run that was cancelled and also failed reports Cancelled,
    // without the error.
    if (run.CancelRequested.load()) {
        out.AbortDocument();
        result.outcome = RunOutcome::Cancelled;
    } else if (!out.status() || !sourceStatus) {
        // Nothing more is written to an output that failed; the error is the first one.
        result.status = !out.status() ? out.status() : sourceStatus;
        out.AbortDocument();
        result.outcome = RunOutcome::Failed;
    } else {
        out.EndDocument();
        // The status is read after EndDocument, so that a failure while closing turns the run into
        // Failed.
        result.status = out.status();
        result.outcome = result.status ? RunOutcome::Completed : RunOutcome::Failed;
    }

    ctx.lists.DirList.clear();
    ctx.lists.TreeList.clear();
    ctx.lists.FindList.clear();
    return result;
}

bool SetPath(mdlVars::Settings& settings, std::string_view path) {
    std::string canonical = CanonicalPath(path);
    // An empty canonical path is refused before anything in settings changes.
    if (canonical.empty()) return false;
    settings.Path = std::move(canonical);
    // RunListing hands these two formats to a mdlFind source instead of WalkDirectory, so setting
    // a path also moves the format off them.
    if (settings.Format == mdlVars::kFindWindowList || settings.Format == mdlVars::kListFile) {
        settings.Format = mdlVars::kNoSubdirectories;
    }
    return true;
}

}  // namespace mdlScan
