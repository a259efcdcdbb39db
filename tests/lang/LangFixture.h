// Builders for language files in fixture data directories.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace langtest {

inline constexpr long long kTime = 1'600'000'000;

// A language file: section [Messages] with optional Language and Flag keys and the given
// numbered texts, written as "n=text" lines with CR LF ends.
inline std::string LanguageFile(const std::optional<std::string>& language, const std::optional<std::string>& flag,
                                const std::map<int, std::string>& texts) {
    std::string out = "[Messages]\r\n";
    if (language) out += "Language=" + *language + "\r\n";
    if (flag) out += "Flag=" + *flag + "\r\n";
    for (const auto& [n, text] : texts) out += std::to_string(n) + "=" + text + "\r\n";
    return out;
}

// Texts prefix + n for keys first..last.
inline std::map<int, std::string> Numbered(const std::string& prefix, int first, int last) {
    std::map<int, std::string> texts;
    for (int n = first; n <= last; ++n) texts[n] = prefix + std::to_string(n);
    return texts;
}

}  // namespace langtest
