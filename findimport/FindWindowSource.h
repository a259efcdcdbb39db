// The search windows of the desktop shell whose result lists style 5 lists, and the
// reading of such a list. The platform supplies the source; on Linux there are no such
// windows, so style 5 always ends with Msg::NoFindWindowOpen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "listing/FindWindows.h"
#include "listing/RunContext.h"
#include "listing/Writer.h"

namespace kartolin::findimport {

using listing::FindWindow;
using listing::FindWindowSource;

// Whether the platform has search windows at all (Windows); where it has none, the
// windows do not offer style 5.
#ifdef _WIN32
inline constexpr bool kPlatformHasFindWindows = true;
#else
inline constexpr bool kPlatformHasFindWindows = false;
#endif

// The platform's source (on Linux: one that finds no window).
std::unique_ptr<FindWindowSource> MakeFindWindowSource();

// The rows of a window's result list: columns 0 (name), 1 (folder), 2 (size) and 4
// (date); stops after a row when CancelRequested is set.
std::vector<listing::FindRecord> ReadFindWindowList(const listing::RunContext& ctx, FindWindowSource& source,
                                                    int64_t handle);

// Style 5: finds the search windows (ctx.findWindows, else the platform's), lets the user
// choose one when there are several, reads it and prints the find list. With no window,
// Msg::NoFindWindowOpen is shown and the run is cancelled; so is a cancelled choice. The
// answer is the writer's.
listing::Flow ListFromFindWindow(listing::RunContext& ctx, listing::Writer& out);

}  // namespace kartolin::findimport
