// Loading the message table and choosing the help file.
#include "lang/Messages.h"

#include <string>

#include "platform/Directory.h"
#include "text/FileRoutines.h"
#include "settings/ProfileFile.h"

namespace kartolin::lang {

namespace {

constexpr std::size_t kMessageBuffer = 300;  // so a text keeps at most 299 characters
constexpr std::string_view kMissing = "**";

std::string ReadMessage(const settings::ProfileFile& file, int n) {
    return text::StripNull(file.Get(kMessagesSection, std::to_string(n), kMissing, kMessageBuffer));
}

std::string_view BaseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string HelpFileFor(std::string_view language, std::string_view dataDir) {
    const std::string base = text::AddBackslash(dataDir);
    const std::string candidate = base + std::string(language.substr(0, language.find('.'))) + ".html";
    // Like the help search on other systems, hidden files (a name that starts with ".")
    // and anything but a regular file do not count.
    if (platform::KindOf(candidate) == platform::PathKind::File && !BaseName(candidate).starts_with('.')) {
        return candidate;
    }
    return base + std::string(kDefaultHelpFile);
}

LoadedMessages LoadMessages(settings::Settings& settings, std::string_view dataDir) {
    const std::string base = text::AddBackslash(dataDir);

    // An empty name would name the data directory itself; it counts as missing.
    if (settings.Language.empty() || platform::KindOf(base + settings.Language) == platform::PathKind::Missing) {
        settings.Language = std::string(kEnglishFile);
    }

    const settings::ProfileFile chosen = settings::ProfileFile::Load(base + settings.Language);
    const bool chosenIsEnglish = settings.Language == kEnglishFile;
    const settings::ProfileFile english =
        chosenIsEnglish ? settings::ProfileFile() : settings::ProfileFile::Load(base + std::string(kEnglishFile));
    const settings::ProfileFile& fallback = chosenIsEnglish ? chosen : english;

    LoadedMessages result;
    for (int n = 0; n < kMessageCount; ++n) {
        std::string text = ReadMessage(chosen, n);
        if (text == kMissing) text = ReadMessage(fallback, n);
        if (text != kMissing) result.messages.at(n) = std::move(text);
        // else the entry keeps its placeholder "**n**"
    }
    result.helpFile = HelpFileFor(settings.Language, dataDir);
    return result;
}

}  // namespace kartolin::lang
