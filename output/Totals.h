// The closing sentences of a listing: grand totals and free space of the root's volume.
#pragma once

#include <optional>
#include <string>

#include "platform/Disk.h"
#include "listing/RunContext.h"

namespace kartolin::output {

std::string TotalsLine(const listing::RunContext& ctx);
// Empty when the volume cannot be queried.
std::string FreeSpaceLine(const listing::RunContext& ctx, const std::string& path);
// The free-space sentence of a volume query's result; empty without one. Writers that take
// their disk query from elsewhere (tests) build the line with it.
std::string FreeSpaceText(const listing::RunContext& ctx, const std::optional<platform::DiskSpace>& space);

}  // namespace kartolin::output
