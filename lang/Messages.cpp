// Loading the message table and choosing the help file.
#include "lang/Messages.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <optional>
#include <string>

#include "platform/Directory.h"
#include "text/FileRoutines.h"
#include "settings/ProfileFile.h"

namespace kartolin::lang {

namespace {

constexpr std::size_t kMessageBuffer = 300;  // so a text keeps at most 299 characters
constexpr std::string_view kMissing = "**";

// The texts a language file holds, by number; an entry stays empty where the file has none
// or holds only the placeholder "**". Only a key written as the number ("7", not "07")
// counts, and of a key that is there twice the first.
std::array<std::optional<std::string>, kMessageCount> ReadMessages(const std::string& path) {
    std::array<std::optional<std::string>, kMessageCount> texts;
    const kartolin::Result<std::string> file = settings::ProfileFile::ReadText(path);
    if (!file) return texts;
    std::bitset<kMessageCount> seen;
    settings::ProfileFile::ForEachKey(
        *file, kMessagesSection, kMessageBuffer, [&](std::string_view key, std::string_view value) {
            // Digits only ("-0" and "+1" are other keys), without a leading zero.
            if (key.empty() || key.front() < '0' || key.front() > '9' || (key.size() > 1 && key.front() == '0')) {
                return;
            }
            int n = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), n);
            if (error != std::errc() || end != key.data() + key.size() || n >= kMessageCount) return;
            const auto index = static_cast<std::size_t>(n);
            if (seen[index]) return;
            seen.set(index);
            std::string text = text::StripNull(value);
            if (text != kMissing) texts[index] = std::move(text);
        });
    return texts;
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

    auto texts = ReadMessages(base + settings.Language);
    if (settings.Language != kEnglishFile && std::find(texts.begin(), texts.end(), std::nullopt) != texts.end()) {
        auto english = ReadMessages(base + std::string(kEnglishFile));
        for (std::size_t n = 0; n < texts.size(); ++n)
            if (!texts[n]) texts[n] = std::move(english[n]);
    }

    LoadedMessages result;
    for (int n = 0; n < kMessageCount; ++n) {
        // an entry neither file has keeps its placeholder "**n**"
        if (auto& text = texts[static_cast<std::size_t>(n)]) result.messages.at(n) = std::move(*text);
    }
    result.helpFile = HelpFileFor(settings.Language, dataDir);
    return result;
}

}  // namespace kartolin::lang
