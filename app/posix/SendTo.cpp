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
    const auto removeIn = [&](const std::string& home) {
        (void)platform::RemoveFile(text::AddBackslash(home) + std::string(kDefaultApplications) + entry);
    };
    // Every user's entry where it lies by default: the homes of the password database and
    // the folders beside the user's own home. Run as root this reaches them all, as
    // another user only the entries that user may remove.
    for (const std::string& home : platform::UserHomeDirectories()) removeIn(home);

    std::string home = platform::HomeDirectory();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home.empty()) return;
    const std::string profiles = text::ParentPath(home);
    if (profiles.empty()) return;
    kartolin::Result<platform::DirectoryReader> reader = platform::DirectoryReader::Open(profiles);
    if (!reader) return;
    platform::DirEntry item;
    while (reader->Next(item)) removeIn(text::AddBackslash(profiles) + item.name);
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
           "Exec=" +
           EntryString(ExecArgument(program)) + " %f\n";
}

kartolin::Status CreateSendToEntry() {
    const std::string program = platform::ExecutablePath();
    if (program.empty()) return kartolin::Error{"cannot find the program's own path"};
    for (unsigned char c : program) {
        if (c < 0x20 || c == 0x7F) return kartolin::Error{"the program's path holds a control character"};
    }
    const std::string folder = text::AddBackslash(platform::DataHome()) + "applications";
    const std::string path = text::AddBackslash(folder) + std::string(kSendToEntryName);
    const std::string entry = SendToEntryText(program);
    // Every start comes here: an entry that is already right is left as it is, before
    // anything else is looked at (a write ends in an fsync, which would cost more than the
    // rest of a small run).
    if (const auto current = platform::ReadWholeFile(path, entry.size() + 1); current && *current == entry) return {};
    // Only into a home of this user: no home is created (HOME=/nonexistent of a system
    // account), and root with a user's HOME (sudo -E) leaves nothing the user cannot write.
    std::string existing = folder;  // the folder, or the nearest one above it that exists
    while (platform::KindOf(existing) == platform::PathKind::Missing && existing.size() > 1) {
        existing = text::ParentPath(existing);
    }
    if (!platform::IsOwnDirectory(platform::HomeDirectory()) || !platform::IsOwnDirectory(existing)) {
        return kartolin::Error{"the home directory is not the running user's own"};
    }
    if (kartolin::Status made = platform::MakeDirectories(folder, 0700); !made) return made;
    return platform::WriteFileAtomically(path, entry);
}

}  // namespace kartolin::app
