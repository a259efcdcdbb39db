// The file writers by output kind.
#pragma once

#include <memory>

#include "listing/RunContext.h"
#include "listing/Writer.h"

namespace kartolin::output {

// The file writer of an OutputKind (0..4, 7), writing to ctx.sink; null for any other kind.
// The printer writer is made by the printing code, which owns its surface.
std::unique_ptr<listing::Writer> MakeFileWriter(listing::RunContext& ctx);

}  // namespace kartolin::output
