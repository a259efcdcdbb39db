// Header, footer and title fields, the filter description and the volume label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lang/Msg.h"

#include "listing/RunContext.h"

namespace kartolin::output {

// The Header (header true) or Footer setting with its field codes replaced; `path`, where
// given, stands for the listing's root in %p (the printer puts a shortened one there).
std::string ExpandHeaderFields(const listing::RunContext& ctx, bool header,
                               std::optional<std::string_view> path = std::nullopt);
std::string FilterDescription(const settings::Settings& settings, const lang::MessageTable& messages,
                              const platform::LocaleFormats& locale);
// The name of a listing style (Format 0..6); none for another value.
std::optional<lang::Msg> StyleName(int32_t format);
std::string VolumeLabel(const settings::Settings& settings, const lang::MessageTable& messages);

}  // namespace kartolin::output
