/*
 * Builds the closing sentences of a listing and decides which of them a style gets. ClosingLinesOf
 * makes the choice from the style alone; the line functions format totals and disk figures from
 * the run context without checking the style, so the caller has to ask first.
 */
#include "output/Totals.h"

#include <limits>

#include "text/FileRoutines.h"
#include "text/SizeText.h"
#include "lang/Msg.h"

namespace kartolin::output {

using lang::Msg;

namespace {

// Sizes above the int64_t maximum are held at that maximum; a plain cast would turn them negative.
int64_t AsSize(uint64_t bytes) {
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(bytes > kMax ? kMax : bytes);
}

}  // namespace

ClosingLines ClosingLinesOf(int32_t format) {
    ClosingLines lines;
    lines.bodyEnd = format == settings::kTreeStyle || format == settings::kDirectoryView;
    // The range tests rely on the numeric order of the styles: 0 gets free space only, 1 also
    // totals, 2 and 3 all three, 4 and above none.
    lines.totals = format >= settings::kIncludeSubdirectories && format <= settings::kDirectoryView;
    lines.freeSpace = format >= settings::kNoSubdirectories && format <= settings::kDirectoryView;
    return lines;
}

std::string TotalsLine(const listing::RunContext& ctx) {
    const listing::RunTotals& t = ctx.totals;
    const lang::MessageTable& m = ctx.messages;
    std::string line = std::to_string(t.TotalFiles);
    line += ' ';
    // Only a count of exactly 1 takes the singular, so 0 files reads as a plural.
    line += m[t.TotalFiles == 1 ? Msg::FileSingular : Msg::FilesPlural];
    line += ' ';
    line += m[Msg::TotalsIn];
    line += ' ';
    line += std::to_string(t.TotalDirs);
    line += ' ';
    line += m[t.TotalDirs == 1 ? Msg::DirectorySingular : Msg::DirectoriesPlural];
    line += ", ";
    line += text::FormatSize(t.TotalBytes, lang::SizeUnits(m), ctx.locale);
    return line;
}

std::string FreeSpaceText(const listing::RunContext& ctx, const std::optional<platform::DiskSpace>& space) {
    if (!space) return {};
    std::string line = text::FormatSize(AsSize(space->freeBytes), lang::SizeUnits(ctx.messages), ctx.locale);
    line += ' ';
    line += ctx.messages[Msg::FreeOf];
    line += ' ';
    line += text::FormatSize(AsSize(space->totalBytes), lang::SizeUnits(ctx.messages), ctx.locale);
    line += '.';
    return line;
}

std::string FreeSpaceLine(const listing::RunContext& ctx, const std::string& path) {
    return FreeSpaceText(ctx, platform::FreeSpace(text::AddBackslash(path)));
}

}  // namespace kartolin::output
