// The closing sentences of a listing: grand totals and free space of the root's volume.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Disk.h"
#include "listing/RunContext.h"

namespace kartolin::output {

// What closes a listing of a style (Format), in this order.
struct ClosingLines {
    bool bodyEnd = false;    // the tree and the directory view end with a blank line (or their table's end)
    bool totals = false;     // the grand totals: styles that walk subdirectories (1, 2, 3)
    bool freeSpace = false;  // the free space of the root's volume: every walked style (0 to 3)
};
ClosingLines ClosingLinesOf(int32_t format);

std::string TotalsLine(const listing::RunContext& ctx);
// Empty when the volume cannot be queried.
std::string FreeSpaceLine(const listing::RunContext& ctx, const std::string& path);
// The free-space sentence of a volume query's result; empty without one. Writers that take
// their disk query from elsewhere (tests) build the line with it.
std::string FreeSpaceText(const listing::RunContext& ctx, const std::optional<platform::DiskSpace>& space);

}  // namespace kartolin::output
