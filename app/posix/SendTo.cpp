#include "app/SendTo.h"

#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "text/FileRoutines.h"

namespace kartolin::app {

namespace {
// Where a user's entry lives when that user has not moved XDG_DATA_HOME.
constexpr std::string_view kDefaultApplications = ".local/share/applications/";
}  // namespace

void DeleteSendToEntries() {
    const std::string entry(kSendToEntryName);
    (void)platform::RemoveFile(text::AddBackslash(platform::DataHome()) + "applications/" + entry);

    std::string home = platform::HomeDirectory();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home.empty()) return;
    const std::string profiles = text::ParentPath(home);
    if (profiles.empty()) return;
    kartolin::Result<platform::DirectoryReader> reader = platform::DirectoryReader::Open(profiles);
    if (!reader) return;
    platform::DirEntry item;
    while (reader->Next(item)) {
        (void)platform::RemoveFile(text::AddBackslash(profiles) + item.name + "/" +
                                   std::string(kDefaultApplications) + entry);
    }
}

}  // namespace kartolin::app

namespace kartolin::app {

namespace {

// One argument of an Exec line: quoted when it holds a reserved character, with the
// characters that stay special inside quotes escaped; "%" is doubled either way.
std::string ExecArgument(std::string_view argument) {
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    constexpr std::string_view kEscapedInQuotes = "\"`$\\";
    const bool quote = argument.find_first_of(kReserved) != std::string_view::npos;
    std::string text;
    if (quote) text += '"';
    for (char c : argument) {
        if (c == '%') {
            text += "%%";
            continue;
        }
        if (quote && kEscapedInQuotes.find(c) != std::string_view::npos) text += '\\';
        text += c;
    }
    if (quote) text += '"';
    return text;
}

// A desktop entry's string value: the backslash is itself escaped.
std::string EntryString(std::string_view value) { return text::ReplaceAll(value, "\\", "\\\\"); }

}  // namespace

std::string SendToEntryText(std::string_view program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kartolin\n"
           "Comment=List the directory tree of this folder\n"
           "Icon=kartolin\n"
           "MimeType=inode/directory;\n"
           "NoDisplay=true\n"
           "Terminal=false\n"
           "Exec=" + EntryString(ExecArgument(program)) + " %f\n";
}

kartolin::Status CreateSendToEntry() {
    const std::string program = platform::ExecutablePath();
    if (program.empty()) return kartolin::Error{"cannot find the program's own path"};
    for (unsigned char c : program) {
        if (c < 0x20 || c == 0x7F) return kartolin::Error{"the program's path holds a control character"};
    }
    const std::string folder = text::AddBackslash(platform::DataHome()) + "applications";
    if (kartolin::Status made = platform::MakeDirectories(folder, 0700); !made) return made;
    return platform::WriteFileAtomically(text::AddBackslash(folder) + std::string(kSendToEntryName),
                                         SendToEntryText(program));
}

}  // namespace kartolin::app
