/*
 * Completes an output file name with the extension of its output kind.
 */
#include "output/OutputFileName.h"

#include "text/FileRoutines.h"
#include "settings/RunState.h"

namespace kartolin::output {

std::string OutputFileExtensionRule(std::string_view path, int32_t outputKind) {
    std::string result(path);
    // Only the file-name part counts, so a dotted folder does not matter: "out.d/list" with the
    // JSON kind becomes "out.d/list.json".
    if (text::FileNamePart(path).find('.') != std::string::npos) return result;
    switch (outputKind) {
        case settings::kOutputHtml: result += ".html"; break;
        case settings::kOutputXml: result += ".xml"; break;
        case settings::kOutputJson: result += ".json"; break;
        default: result += ".txt"; break;
    }
    return result;
}

}  // namespace kartolin::output
