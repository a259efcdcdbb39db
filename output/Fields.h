// Header, footer and title fields, the filter description and the volume label.
#pragma once

#include <string>

#include "listing/RunContext.h"

namespace kartolin::output {

// The Header (header true) or Footer setting with its field codes replaced.
std::string ExpandHeaderFields(const listing::RunContext& ctx, bool header);
std::string FilterDescription(const settings::Settings& settings, const lang::MessageTable& messages,
                              const platform::LocaleFormats& locale);
std::string VolumeLabel(const settings::Settings& settings, const lang::MessageTable& messages);

}  // namespace kartolin::output
