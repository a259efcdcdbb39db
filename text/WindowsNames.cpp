/*
 * Rebuilds a path from the spelling its directories hold. WindowsCanonicalPath splits off the
 * root, reduces the remaining components on the text alone, then asks WindowsOnDiskName for each
 * one that is left, so a lookup runs in the directory resolved just before it. Both functions
 * report failure as an empty string, and one failed lookup discards the whole path.
 */
#include "text/WindowsNames.h"

#include <vector>

#include "platform/Directory.h"
#include "platform/Locale.h"
#include "text/Names.h"
#include "text/Pattern.h"
#include "platform/Utf8.h"

namespace kartolin::text {

namespace {

constexpr char kBackslash = '\\';

std::string FoldCase(std::string_view text) {
    if (!platform::utf8::IsAscii(text)) return platform::ToLower(text);
    std::string out(text);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

bool Matches(const std::string& name, const std::string& folded, std::string_view pattern, bool wildcards) {
    // An empty name, such as an absent short name, matches nothing, not even the pattern "*".
    if (name.empty()) return false;
    if (FoldCase(name) == folded) return true;
    return wildcards && FitsWildcard(name, pattern, true);
}

std::string WithBackslash(std::string text) {
    if (text.empty() || text.back() != kBackslash) text += kBackslash;
    return text;
}

}  // namespace

std::string WindowsOnDiskName(const std::string& path) {
    const std::size_t slash = path.rfind(kBackslash);
    if (slash == std::string::npos) return {};
    const std::string name = path.substr(slash + 1);
    if (name.empty() || name.find('\0') != std::string::npos) return {};
    // The directory part keeps its backslash: "C:\a" must open "C:\", since Windows takes a bare
    // "C:" as the current directory of that drive.
    auto reader = platform::DirectoryReader::Open(path.substr(0, slash + 1));
    if (!reader.ok()) return {};
    const std::string folded = FoldCase(name);
    const bool wildcards = HasWildcards(name);
    platform::DirEntry entry;
    while (reader->Next(entry)) {
        // A match on the short name still returns the long one.
        if (Matches(entry.name, folded, name, wildcards) || Matches(entry.shortName, folded, name, wildcards))
            return entry.name;
    }
    return {};
}

std::string WindowsCanonicalPath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return {};
    std::string root;
    std::string_view rest;
    if (path.starts_with("\\\\")) {
        // \\server\share: the two names in display case, without a lookup.
        std::string_view unc = path.substr(2);
        const std::size_t server = unc.find(kBackslash);
        if (server == std::string_view::npos || server == 0) return {};
        root = "\\\\" + DisplayCase(unc.substr(0, server)) + kBackslash;
        unc.remove_prefix(server + 1);
        const std::size_t share = unc.find(kBackslash);
        // A path that ends at the share is returned without a final backslash; "\\server\share\"
        // keeps it through root.
        if (share == std::string_view::npos) {
            if (unc.empty()) return {};
            return root + DisplayCase(unc);
        }
        if (share == 0) return {};
        root += DisplayCase(unc.substr(0, share)) + kBackslash;
        rest = unc.substr(share + 1);
    } else {
        if (path.size() < 3 || path[1] != ':' || path[2] != kBackslash) return {};
        root = platform::ToUpper(path.substr(0, 3));
        rest = path.substr(3);
    }

    // The components up to the first empty one; "." and ".." resolved on the text.
    std::vector<std::string_view> components;
    while (!rest.empty()) {
        const std::size_t end = rest.find(kBackslash);
        const std::string_view component = rest.substr(0, end);
        if (component.empty()) break;
        if (component == "..") {
            // At the root there is nothing to pop and ".." is dropped, so "C:\..\a" gives "C:\a".
            // In "C:\x\..\a" the component x is gone before the lookups, so it need not exist.
            if (!components.empty()) components.pop_back();
        } else if (component != ".") {
            components.push_back(component);
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }

    std::string result = root;
    for (const std::string_view component : components) {
        // The root may already end in a backslash ("C:\") while later results do not ("C:\Dir");
        // WithBackslash adds one just where it is missing.
        const std::string onDisk = WindowsOnDiskName(WithBackslash(result) + std::string(component));
        if (onDisk.empty()) return {};
        result = WithBackslash(result) + DisplayCase(onDisk);
    }
    return result;
}

}  // namespace kartolin::text
