#include "output/Totals.h"

#include <limits>

#include "text/FileRoutines.h"
#include "text/SizeText.h"

namespace kartolin::output {

namespace {

int64_t AsSize(uint64_t bytes) {
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(bytes > kMax ? kMax : bytes);
}

}  // namespace

std::string TotalsLine(const listing::RunContext& ctx) {
    const listing::RunTotals& t = ctx.totals;
    const lang::MessageTable& m = ctx.messages;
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
    line += text::FormatSize(t.TotalBytes, lang::SizeUnits(m), ctx.locale);
    return line;
}

std::string FreeSpaceText(const listing::RunContext& ctx, const std::optional<platform::DiskSpace>& space) {
    if (!space) return {};
    std::string line = text::FormatSize(AsSize(space->freeBytes), lang::SizeUnits(ctx.messages), ctx.locale);
    line += ' ';
    line += ctx.messages[118];
    line += ' ';
    line += text::FormatSize(AsSize(space->totalBytes), lang::SizeUnits(ctx.messages), ctx.locale);
    line += '.';
    return line;
}

std::string FreeSpaceLine(const listing::RunContext& ctx, const std::string& path) {
    return FreeSpaceText(ctx, platform::FreeSpace(text::AddBackslash(path)));
}

}  // namespace kartolin::output
