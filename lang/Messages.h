// Loading the message table from the language files in the data directory, and choosing
// the help file that belongs to the language.
#pragma once

#include <string>
#include <string_view>

#include "settings/Settings.h"
#include "lang/MessageTable.h"

namespace kartolin::lang {

inline constexpr std::string_view kMessagesSection = "Messages";
inline constexpr std::string_view kEnglishFile = "english.ini";
inline constexpr std::string_view kDefaultHelpFile = "kartol40.html";

struct LoadedMessages {
    MessageTable messages;
    std::string helpFile;  // full path of the help file of the language
};

// Fills the table from the file named by settings.Language in dataDir, every text that
// file lacks (or holds as "**") from english.ini, else the placeholder "**n**". When no
// entry of that name exists, settings.Language becomes "english.ini" (in memory only).
LoadedMessages LoadMessages(settings::Settings& settings, std::string_view dataDir);

// The help file for a language file name: dataDir + the name up to its first "." +
// ".html" when that is a regular, non-hidden file, else dataDir + "kartol40.html".
std::string HelpFileFor(std::string_view language, std::string_view dataDir);

}  // namespace kartolin::lang
