#include "run/Driver.h"

#include "findimport/FindWindowSource.h"
#include "findimport/ListFile.h"
#include "scan/Filter.h"
#include "scan/DirectoryListing.h"
#include "text/Names.h"
#include "scan/Walker.h"

namespace kartolin::run {

namespace {

void ListDirectoryView(listing::RunContext& ctx, run::Dispatcher& out) {
    const std::string& path = ctx.settings.Path;
    auto& list = ctx.lists.DirList;
    list.clear();
    listing::DirRecord start;
    start.Name = path;
    start.FullPath = path;
    list.push_back(std::move(start));
    scan::WalkDirectoryView(ctx, 0, 100);

    const int32_t subLevel = ctx.settings.SubLevel;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Level <= subLevel || subLevel == 0) out.PrintDirectoryLine(static_cast<int32_t>(i));
        if (scan::CancelRequested(ctx)) break;
    }
}

}  // namespace

RunResult RunListing(listing::RunContext& ctx, run::Dispatcher& out) {
    settings::Settings& settings = ctx.settings;
    settings::RunState& run = ctx.run;

    if (settings.DateFormat >= 0 && settings.DateFormat < static_cast<int>(settings::kDatePatterns.size())) {
        run.DateFormatString = settings::kDatePatterns[static_cast<std::size_t>(settings.DateFormat)];
    }
    ctx.totals = listing::RunTotals{};
    run.CancelRequested.store(false);
    run.PageNumber = 0;
    ctx.lists.TreeList.clear();
    ctx.lists.DirList.clear();
    ctx.lists.FindList.clear();

    out.BeginDocument();
    kartolin::Status sourceStatus;
    if (out.status()) {
        scan::PrepareNamePatterns(ctx);
        switch (settings.Format) {
        case settings::kDirectoryView:
            ListDirectoryView(ctx, out);
            break;
        case settings::kTreeStyle:
            out.PrintDirectoryHeader(settings.Path);
            scan::WalkDirectory(ctx, out, settings.Path, 100);
            break;
        case settings::kFindWindowList:
            findimport::ListFromFindWindow(ctx, out);
            break;
        case settings::kListFile:
            sourceStatus = findimport::ListFromFile(ctx, out);
            break;
        default:  // 0, 1, 4 and any value outside 0..6
            scan::WalkDirectory(ctx, out, settings.Path, 100);
            break;
        }
    }

    RunResult result;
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
        result.status = out.status();
        result.outcome = result.status ? RunOutcome::Completed : RunOutcome::Failed;
    }

    ctx.lists.DirList.clear();
    ctx.lists.TreeList.clear();
    ctx.lists.FindList.clear();
    return result;
}

bool SetPath(settings::Settings& settings, std::string_view path) {
    std::string canonical = text::CanonicalPath(path);
    if (canonical.empty()) return false;
    settings.Path = std::move(canonical);
    if (settings.Format == settings::kFindWindowList || settings.Format == settings::kListFile) {
        settings.Format = settings::kNoSubdirectories;
    }
    return true;
}

}  // namespace kartolin::run
