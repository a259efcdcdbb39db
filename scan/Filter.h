// The entry filter: decides for each enumerated file or subdirectory whether it is listed,
// by name patterns, size, modification date and attributes (each test switched on by one
// flag of the Filter setting).
#pragma once

#include "platform/Directory.h"
#include "listing/RunContext.h"

namespace kartolin::scan {

// Prepares the filter of a run: the name patterns of FilterName (when the name switch is
// on) into ctx.PatternList, and the date limits as UTC seconds. Called once per run.
void PrepareNamePatterns(listing::RunContext& ctx);

// True when the entry passes every switched-on test.
bool MatchesFilter(const listing::RunContext& ctx, const platform::DirEntry& entry);

}  // namespace kartolin::scan
