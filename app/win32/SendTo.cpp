// The Send To entry on Windows: the empty file "Kartolin.s2k" in the current user's Send To
// folder, which the shell association of ".s2k" (installed with the program) turns into
// an entry of Explorer's Send To menu. "/deletesendto" removes the file from the Send To
// folder of every user profile.
#include <string_view>

#include "app/SendTo.h"
#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "text/FileRoutines.h"

namespace kartolin::app {

namespace {
constexpr std::string_view kEntryFile = "Kartolin.s2k";
}  // namespace

void DeleteSendToEntries() {
    const std::optional<std::string> sendTo = platform::SendToFolder();
    if (!sendTo) return;
    // Every profile keeps its Send To folder at the same place below the profile: "SendTo"
    // in the old profile layout, "AppData\Roaming\Microsoft\Windows\SendTo" since. The
    // profiles are the folders beside the current user's.
    const std::string profile = platform::HomeDirectory();
    std::string profiles;
    std::string below;
    const std::string prefix = text::AddBackslash(profile);
    if (sendTo->size() > prefix.size() &&
        platform::ToLower(sendTo->substr(0, prefix.size())) == platform::ToLower(prefix)) {
        profiles = text::ParentPath(profile);
        below = sendTo->substr(prefix.size());
    } else {
        profiles = text::AddBackslash(*sendTo) + "..\\..";
        below = "SendTo";
    }
    if (profiles.empty()) return;
    kartolin::Result<platform::DirectoryReader> reader = platform::DirectoryReader::Open(profiles);
    if (!reader) return;
    platform::DirEntry item;
    while (reader->Next(item)) {
        (void)platform::RemoveFile(text::AddBackslash(profiles) + item.name + "\\" + below + "\\" +
                                   std::string(kEntryFile));
    }
}

// The Windows entry is an empty file: only its name and extension count.
std::string SendToEntryText(std::string_view) { return {}; }

kartolin::Status CreateSendToEntry() {
    const std::optional<std::string> sendTo = platform::SendToFolder();
    if (!sendTo) return kartolin::Error{"there is no Send To folder"};
    kartolin::Result<platform::OutputFile> file =
        platform::OutputFile::Create(text::AddBackslash(*sendTo) + std::string(kEntryFile));
    if (!file) return file.error();
    return file->Close();
}

}  // namespace kartolin::app
