// The parts of choosing an output file that need no dialog: the extension a typed name
// gets, and the question asked before an existing file is replaced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kartolin::output {

// The path with ".html" (OutputKind 2), ".xml" (4), ".json" (7) or ".txt" (any other kind, CSV
// included) appended when its file-name part has no "."; else the path unchanged.
std::string OutputFileExtensionRule(std::string_view path, int32_t outputKind);

}  // namespace kartolin::output
