#include "settings/ProfileFile.h"

#include <algorithm>

#include "platform/Directory.h"
#include "platform/Files.h"
#include "text/Encoding.h"

namespace kartolin::settings {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Byte length of the first `count` characters (UTF-8 code points; an invalid byte counts
// as one character), so that a cut never splits a character.
std::size_t PrefixOfCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    while (i < text.size() && count > 0) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        if (i + len > text.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        i += len;
        --count;
    }
    return i;
}

// A line break or NUL inside a written text would end the line early and could plant
// keys of its own in the file; they become blanks.
std::string OneLine(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return out;
}

// The key of index_: section and key in lower case.
std::string IndexKey(std::string_view section, std::string_view key) {
    std::string text;
    text.reserve(section.size() + 1 + key.size());
    for (const char c : section) text.push_back(AsciiLower(c));
    text.push_back('\n');
    for (const char c : key) text.push_back(AsciiLower(c));
    return text;
}

}  // namespace

ProfileFile ProfileFile::Load(const std::string& path) {
    auto loaded = LoadChecked(path);
    return loaded ? std::move(loaded).value() : ProfileFile();
}

kartolin::Result<ProfileFile> ProfileFile::LoadChecked(const std::string& path) {
    if (platform::KindOf(path) == platform::PathKind::Missing) return ProfileFile();
    auto bytes = platform::ReadWholeFile(path);
    if (!bytes) return bytes.error();
    // Files written on Windows may be UTF-16 or in the ANSI code page; kept as UTF-8.
    return Parse(text::FileTextToUtf8(*bytes));
}

ProfileFile ProfileFile::Parse(std::string_view text) {
    ProfileFile file;
    if (text.starts_with(kUtf8Bom)) {
        file.bom_ = true;
        text.remove_prefix(kUtf8Bom.size());
    }
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        Line line;
        line.text = std::string(text.substr(0, end));
        if (end == std::string_view::npos) {
            text = {};
        } else {
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        const std::string_view trimmed = Trim(line.text);
        if (trimmed.starts_with('[')) {
            const std::size_t close = trimmed.find(']');
            line.isSection = true;
            line.section = std::string(Trim(trimmed.substr(1, close == std::string_view::npos ? close : close - 1)));
        } else if (!trimmed.starts_with(';')) {
            const std::size_t equals = trimmed.find('=');
            if (equals != std::string_view::npos) {
                const std::string_view key = Trim(trimmed.substr(0, equals));
                if (!key.empty()) {
                    line.isKey = true;
                    line.key = std::string(key);
                }
            }
        }
        file.lines_.push_back(std::move(line));
    }
    file.Index();
    return file;
}

void ProfileFile::Index() {
    index_.clear();
    std::unordered_set<std::string> sections;
    std::optional<std::string> section;  // the current section, when it is the first of its name
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.isSection) {
            section = sections.insert(IndexKey(line.section, "")).second ? std::optional<std::string>(line.section)
                                                                         : std::nullopt;
        } else if (line.isKey && section) {
            index_.emplace(IndexKey(*section, line.key), i);  // the first of a name stays
        }
    }
}

std::vector<std::pair<std::string, std::string>> ProfileFile::Keys() const {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    for (const Line& line : lines_) {
        if (line.isSection) section = line.section;
        if (line.isKey) keys.emplace_back(section, line.key);
    }
    return keys;
}

std::optional<std::size_t> ProfileFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].isSection && EqualsNoCase(lines_[i].section, section)) return i;
    return std::nullopt;
}

std::size_t ProfileFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !lines_[i].isSection) ++i;
    return i;
}

std::optional<std::size_t> ProfileFile::FindKey(std::string_view section, std::string_view key) const {
    const auto found = index_.find(IndexKey(section, key));
    if (found == index_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key,
                                            std::size_t bufferSize) const {
    const auto index = FindKey(section, key);
    if (!index) return std::nullopt;
    std::string_view value(lines_[*index].text);
    value.remove_prefix(value.find('=') + 1);
    // The value ends at a NUL byte, as a C string read from the file would.
    value = value.substr(0, value.find('\0'));
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (bufferSize == 0) return std::string();
    return std::string(value.substr(0, PrefixOfCharacters(value, bufferSize - 1)));
}

std::string ProfileFile::Get(std::string_view section, std::string_view key, std::string_view fallback,
                             std::size_t bufferSize) const {
    if (auto value = Get(section, key, bufferSize)) return std::move(*value);
    if (bufferSize == 0) return std::string();
    return std::string(fallback.substr(0, PrefixOfCharacters(fallback, bufferSize - 1)));
}

void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string cleanKey = OneLine(Trim(key));
    if (cleanKey.empty()) return;
    const std::string text = cleanKey + "=" + OneLine(value);

    Line line;
    line.text = text;
    line.key = cleanKey;
    line.isKey = true;

    const auto header = FindSection(section);
    if (!header) {
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
        Line sectionLine;
        sectionLine.section = OneLine(Trim(section));
        sectionLine.text = "[" + sectionLine.section + "]";
        sectionLine.isSection = true;
        lines_.push_back(std::move(sectionLine));
        lines_.push_back(std::move(line));
        Index();
        return;
    }
    const std::size_t end = SectionEnd(*header);
    std::size_t last = *header;  // the last line of the section that is not blank
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (lines_[i].isKey && EqualsNoCase(lines_[i].key, cleanKey)) {
            // Replace in place; the key keeps the spelling it has in the file.
            lines_[i].text = lines_[i].key + "=" + OneLine(value);
            return;
        }
        if (!Trim(lines_[i].text).empty()) last = i;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), std::move(line));
    Index();
}

std::string ProfileFile::Serialize() const {
    std::size_t size = bom_ ? kUtf8Bom.size() : 0;
    for (const Line& line : lines_) size += line.text.size() + 2;
    std::string out;
    out.reserve(size);
    if (bom_) out += kUtf8Bom;
    for (const Line& line : lines_) {
        out += line.text;
        out += "\r\n";
    }
    return out;
}

kartolin::Status ProfileFile::Save(const std::string& path) const {
    return platform::WriteFileAtomically(path, Serialize());
}

}  // namespace kartolin::settings
