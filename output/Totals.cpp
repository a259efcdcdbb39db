#include "output/Totals.h"

#include <limits>

#include "scan/FileRoutines.h"
#include "scan/SizeText.h"

namespace mdlPrint {

namespace {

int64_t AsSize(uint64_t bytes) {
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(bytes > kMax ? kMax : bytes);
}

}  // namespace

std::string TotalsLine(const mdlScan::RunContext& ctx) {
    const mdlScan::RunTotals& t = ctx.totals;
    const mdlVars::MessageTable& m = ctx.messages;
    std::string line = std::to_string(t.TotalFiles);
    line += ' ';
    line += m[t.TotalFiles == 1 ? 113 : 114];
    line += ' ';
    line += m[115];
    line += ' ';
    line += std::to_string(t.TotalDirs);
    line += ' ';
    line += m[t.TotalDirs == 1 ? 116 : 117];
    line += ", ";
    line += mdlScan::FormatSize(t.TotalBytes, m, ctx.locale);
    return line;
}

std::string FreeSpaceText(const mdlScan::RunContext& ctx, const std::optional<platform::DiskSpace>& space) {
    if (!space) return {};
    std::string line = mdlScan::FormatSize(AsSize(space->freeBytes), ctx.messages, ctx.locale);
    line += ' ';
    line += ctx.messages[118];
    line += ' ';
    line += mdlScan::FormatSize(AsSize(space->totalBytes), ctx.messages, ctx.locale);
    line += '.';
    return line;
}

std::string FreeSpaceLine(const mdlScan::RunContext& ctx, const std::string& path) {
    return FreeSpaceText(ctx, platform::FreeSpace(mdlFileRoutines::AddBackslash(path)));
}

}  // namespace mdlPrint
