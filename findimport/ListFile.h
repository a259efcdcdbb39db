// Style 6: a text file that names one path a line (the Path setting names the file).
#pragma once

#include <vector>

#include "platform/Result.h"
#include "listing/RunContext.h"
#include "listing/Writer.h"

namespace kartolin::findimport {

// The rows of the list file, read line by line (LF or CR LF): each line is normalised
// with CanonicalPath; blank lines and paths that do not resolve are skipped. A row holds
// the name, the folder, the size (64 bits, fixed units) and the date and time of the
// file. Stops when CancelRequested is set. Fails when the list file cannot be read.
kartolin::Result<std::vector<listing::FindRecord>> ReadListFile(const listing::RunContext& ctx);

// ReadListFile, then PrintFindList under ctx.FindTitle unless the run was cancelled; the
// value is the writer's answer.
kartolin::Result<listing::Flow> ListFromFile(listing::RunContext& ctx, listing::Writer& out);

}  // namespace kartolin::findimport
