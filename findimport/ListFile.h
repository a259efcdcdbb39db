// Style 6: a text file that names one path a line (the Path setting names the file).
#pragma once

#include "platform/Result.h"
#include "listing/RunContext.h"
#include "listing/Writer.h"

namespace kartolin::findimport {

// Fills FindList from the list file, line by line (LF or CR LF): each line is normalised
// with CanonicalPath; blank lines and paths that do not resolve are skipped. A row holds
// the name, the folder, the size (64 bits, fixed units) and the date and time of the
// file. Stops when CancelRequested is set. Fails when the list file cannot be read.
kartolin::Status ReadListFile(listing::RunContext& ctx);

// ReadListFile, then PrintFindList unless the run was cancelled.
kartolin::Status ListFromFile(listing::RunContext& ctx, listing::Writer& out);

}  // namespace kartolin::findimport
