// Header, footer and title fields, the filter description and the volume label.
#pragma once

#include <string>

#include "scan/RunContext.h"

namespace mdlPrint {

// The Header (header true) or Footer setting with its field codes replaced.
std::string ExpandHeaderFields(const mdlScan::RunContext& ctx, bool header);
std::string FilterDescription(const mdlVars::Settings& settings, const mdlVars::MessageTable& messages,
                              const platform::LocaleFormats& locale);
std::string VolumeLabel(const mdlVars::Settings& settings, const mdlVars::MessageTable& messages);

}  // namespace mdlPrint
