// Listing the installed languages for the Options dialog.
#include "lang/LanguageList.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/Directory.h"
#include "text/FileRoutines.h"
#include "settings/ProfileFile.h"
#include "lang/Messages.h"

namespace kartolin::lang {

namespace {

constexpr std::size_t kKeyBuffer = 100;
// Serves as the default for a missing Language key, which marks an .ini file that is not a
// language file. A file that gives this very text as its name is skipped as well.
constexpr std::string_view kNoLanguage = "(error)";

// Changes ASCII letters only and ignores the locale, so the bytes of other UTF-8 characters must
// match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// "*.ini", matched without regard to case as profile-file names are elsewhere.
bool IsIniName(std::string_view name) {
    constexpr std::string_view ext = ".ini";
    return name.size() >= ext.size() && EqualsNoCase(name.substr(name.size() - ext.size()), ext);
}

}  // namespace

// Gives a number from 0 to kFlagPictureCount, with 0 for text that is not wholly a decimal number:
// "+3" is read as 3, "-5" is raised to 0, and "3x" and empty text give 0.
int FlagPicture(std::string_view flag) {
    std::string_view digits = flag;
    if (digits.starts_with('+')) digits.remove_prefix(1);  // from_chars takes no "+"
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || end != digits.data() + digits.size()) return 0;
    // When the number overflows, from_chars leaves value untouched but still moves end past the
    // digits, so the check above lets it through. The sign then decides which end of the range the
    // clamp yields.
    if (ec == std::errc::result_out_of_range) {
        value = digits.starts_with('-') ? 0 : std::numeric_limits<int64_t>::max();
    } else if (ec != std::errc()) {
        return 0;
    }
    return static_cast<int>(text::Clamp<int64_t>(value, 0, kFlagPictureCount));
}

LanguageList ListLanguages(std::string_view dataDir, std::string_view language) {
    LanguageList list;
    const std::string base = text::AddBackslash(dataDir);
    auto reader = platform::DirectoryReader::Open(base);
    if (!reader) return list;  // no data directory: no languages to offer

    bool exactSelected = false;
    platform::DirEntry entry;
    while (reader->Next(entry)) {
        if (!IsIniName(entry.name)) continue;
        const settings::ProfileFile file = settings::ProfileFile::Load(base + entry.name);
        const std::string flag = text::StripNull(file.Get(kMessagesSection, "Flag", "0", kKeyBuffer));
        std::string name = text::StripNull(file.Get(kMessagesSection, "Language", kNoLanguage, kKeyBuffer));
        // Skipping comes before the index is taken, so the keys run K0, K1, K2 without gaps and
        // each number is the item's position in list.items.
        if (name == kNoLanguage) continue;

        const int k = static_cast<int>(list.items.size());
        // On a case-sensitive file system english.ini and ENGLISH.INI can both exist: the
        // exact spelling wins, else the first match without regard to case.
        if (!exactSelected && entry.name == language) {
            list.selected = k;
            exactSelected = true;
        } else if (list.selected < 0 && EqualsNoCase(entry.name, language)) {
            list.selected = k;
        }
        std::string key(1, 'K');
        key += std::to_string(k);
        list.items.push_back(LanguageItem{std::move(key), std::move(name), FlagPicture(flag), entry.name});
    }
    return list;
}

}  // namespace kartolin::lang
