#include "text/Names.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Attributes.h"
#include "platform/Directory.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "text/FileRoutines.h"
#include "text/Pattern.h"
#include "platform/Utf8.h"
#include "text/WindowsNames.h"

namespace kartolin::text {

namespace {

constexpr std::size_t kDisplayCaseChars = 256;  // the first character and 255 more

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiLowerText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

// The text in the form a case-insensitive comparison uses.
std::string FoldCase(std::string_view text) {
    return platform::utf8::IsAscii(text) ? AsciiLowerText(text) : platform::ToLower(text);
}

// Keeps the lowest name in byte order, so that the choice among several matches does not
// depend on the order in which the file system delivers them.
void KeepFirst(std::optional<std::string>& kept, const std::string& name) {
    if (!kept || name < *kept) kept = name;
}

}  // namespace

std::string AttributeText(uint32_t attributes) {
    std::string out(5, ' ');
    if (attributes & platform::kAttrDirectory) out[0] = 'd';
    if (attributes & platform::kAttrArchive) out[1] = 'a';
    if (attributes & platform::kAttrReadOnly) out[2] = 'r';
    if (attributes & platform::kAttrSystem) out[3] = 's';
    if (attributes & platform::kAttrHidden) out[4] = 'h';
    return out;
}

std::string DisplayCase(std::string_view name) {
    std::string text = text::StripNull(name);
    if (text.empty()) return text;
    if (platform::utf8::IsAscii(text)) {
        bool hasLower = false;
        bool hasUpper = false;
        for (const char c : text) {
            hasLower = hasLower || (c >= 'a' && c <= 'z');
            hasUpper = hasUpper || (c >= 'A' && c <= 'Z');
        }
        if (hasLower && hasUpper) return text;
        text.resize(std::min(text.size(), kDisplayCaseChars));
        text[0] = AsciiUpper(text[0]);
        for (std::size_t i = 1; i < text.size(); ++i) text[i] = AsciiLower(text[i]);
        return text;
    }
    if (text != platform::ToLower(text) && text != platform::ToUpper(text)) return text;
    const std::string_view whole = text;
    const std::size_t firstEnd = platform::utf8::LengthAt(whole, 0);
    const std::size_t restEnd = platform::utf8::OffsetOf(whole, kDisplayCaseChars);
    return platform::ToUpper(whole.substr(0, firstEnd)) + platform::ToLower(whole.substr(firstEnd, restEnd - firstEnd));
}

const std::vector<FolderNames::Name>* FolderNames::Of(const std::string& folder) {
    if (auto known = folders_.find(folder); known != folders_.end()) return known->second ? &*known->second : nullptr;
    // A bound on what is kept: a list that names many folders reads some of them again.
    if (folders_.size() >= 4096) folders_.clear();
    std::optional<std::vector<Name>>& names = folders_[folder];
    auto reader = platform::DirectoryReader::Open(folder);
    if (!reader.ok()) return nullptr;
    names.emplace();
    platform::DirEntry entry;
    while (reader->Next(entry)) names->push_back({entry.name, FoldCase(entry.name)});
    return &*names;
}

namespace {

// OnDiskName with the folder's entries from `folders`, or read now when there is none.
std::string FindOnDisk(const std::string& path, FolderNames* folders) {
    const std::size_t slash = path.rfind(platform::kSeparator);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.find('\0') != std::string::npos) return {};
    if (platform::StatPath(path).ok()) return name;  // spelled as on disk

    const std::string directory = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string(1, platform::kSeparator)
                                                             : path.substr(0, slash);
    FolderNames once;
    const std::vector<FolderNames::Name>* entries = (folders ? *folders : once).Of(directory);
    if (!entries) return {};
    const std::string folded = FoldCase(name);
    const bool wildcards = HasWildcards(name);
    std::optional<std::string> sameButCase;
    std::optional<std::string> wildcardMatch;
    for (const FolderNames::Name& entry : *entries) {
        if (entry.folded == folded) {
            KeepFirst(sameButCase, entry.name);
        } else if (wildcards && FitsWildcard(entry.name, name, true)) {
            KeepFirst(wildcardMatch, entry.name);
        }
    }
    if (sameButCase) return *sameButCase;
    if (wildcardMatch) return *wildcardMatch;
    return {};
}

std::string Canonical(std::string_view path, FolderNames* folders);

}  // namespace

std::string OnDiskName(const std::string& path) {
    if (platform::kWindowsPaths) return WindowsOnDiskName(path);
    return FindOnDisk(path, nullptr);
}

std::string OnDiskName(const std::string& path, FolderNames& folders) {
    if (platform::kWindowsPaths) return WindowsOnDiskName(path);
    return FindOnDisk(path, &folders);
}

std::string CanonicalPath(std::string_view path) {
    if (platform::kWindowsPaths) return WindowsCanonicalPath(path);
    return Canonical(path, nullptr);
}

std::string CanonicalPath(std::string_view path, FolderNames& folders) {
    if (platform::kWindowsPaths) return WindowsCanonicalPath(path);
    return Canonical(path, &folders);
}

namespace {

std::string Canonical(std::string_view path, FolderNames* folders) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return {};
    std::string full;
    if (path.front() != platform::kSeparator) {
        full = platform::CurrentDirectory();
        if (full.empty()) return {};
        full = text::AddBackslash(full);
    }
    full.append(path);

    // "." and ".." are resolved on the text, as the shell shows a path: "/a/b/../c" is
    // "/a/c" even when b is a symbolic link. Empty components ("//") are skipped.
    std::vector<std::string_view> components;
    const std::string_view text = full;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(platform::kSeparator, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view component = text.substr(start, end - start);
        if (component == "..") {
            if (!components.empty()) components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }

    std::string result(1, platform::kSeparator);
    // Where the whole path is there, so is every folder on it, each spelled as given: one
    // look instead of one per folder.
    std::string whole;
    for (const std::string_view component : components) whole.append(1, platform::kSeparator).append(component);
    if (!whole.empty() && platform::StatPath(whole).ok()) return whole;
    for (const std::string_view component : components) {
        std::string candidate = text::AddBackslash(result);
        candidate.append(component);
        const std::string onDisk = FindOnDisk(candidate, folders);
        if (onDisk.empty()) return {};
        result = text::AddBackslash(result) + onDisk;
    }
    return result;
}

}  // namespace

std::string ShortenPath(std::string_view path, double width, const TextMeasure& measure) {
    if (measure.Width(path) < width) return std::string(path);
    const std::string head = text::ParentPath(path);
    const std::string tail = platform::kSeparator + text::FileNamePart(path);

    // ends[k]: the byte length of the head's first k characters.
    std::vector<std::size_t> ends{0};
    for (std::size_t pos = 0; pos < head.size();) {
        pos += platform::utf8::LengthAt(head, pos);
        ends.push_back(pos);
    }
    const auto candidate = [&](std::size_t k) { return head.substr(0, ends[k]) + "..." + tail; };
    const auto fits = [&](std::size_t k) { return measure.Width(candidate(k)) < width; };

    // The longest head that fits, cut character by character from its end; an empty head
    // is taken when nothing fits. Widths only grow as the head grows, so the longest
    // fitting head is found by bisection instead of one measure per removed character.
    std::size_t low = 0;
    std::size_t high = ends.size() - 1;
    while (low < high) {
        const std::size_t mid = low + (high - low + 1) / 2;
        if (fits(mid)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return candidate(low);
}

}  // namespace kartolin::text
