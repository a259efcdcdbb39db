// The installed languages as the Options dialog lists them: every "*.ini" file of the
// data directory that names a language, with its flag picture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kartolin::lang {

inline constexpr int kFlagPictureCount = 14;

struct LanguageItem {
    std::string key;   // "K" + its number in the list, from 0
    std::string name;  // the file's "Language" value
    int picture = 0;   // flag picture 1..14; 0 shows none
    std::string file;  // the file name inside the data directory
};

struct LanguageList {
    std::vector<LanguageItem> items;  // in directory order, not sorted
    int selected = -1;                // index of the current language; -1 when not listed
};

// Lists the languages in dataDir; `language` is the Language setting, matched against
// the file names without regard to case (an exact match is preferred).
LanguageList ListLanguages(std::string_view dataDir, std::string_view language);

// The picture number of a "Flag" text: Clamp(value, 0, 14); text that is not a whole
// decimal number counts as 0.
int FlagPicture(std::string_view flag);

}  // namespace kartolin::lang
