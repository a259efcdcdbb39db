// The closing sentences of a listing: grand totals and free space of the root's volume.
#pragma once

#include <string>

#include "scan/RunContext.h"

namespace mdlPrint {

std::string TotalsLine(const mdlScan::RunContext& ctx);
// Empty when the volume cannot be queried.
std::string FreeSpaceLine(const mdlScan::RunContext& ctx, const std::string& path);

}  // namespace mdlPrint
