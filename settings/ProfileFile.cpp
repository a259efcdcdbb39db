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
    std::string text(section.size() + 1 + key.size(), '\n');
    std::transform(section.begin(), section.end(), text.begin(), AsciiLower);
    std::transform(key.begin(), key.end(), text.begin() + static_cast<std::ptrdiff_t>(section.size() + 1), AsciiLower);
    return text;
}

// The first line of text without its line end (LF, CR LF or CR); text moves past it.
std::string_view NextLine(std::string_view& text) {
    // One look at each byte of the line only (a search for each end character over the
    // rest of the text would read a file of CR-only line ends once per line).
    const auto end = static_cast<std::size_t>(
        std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }) - text.begin());
    const std::string_view line = text.substr(0, end);
    if (end == text.size()) {
        text = {};
    } else {
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

// What a line is: a section header with its name, a key line with its key, or neither.
struct LineShape {
    bool isSection = false;
    bool isKey = false;
    std::string_view name;  // a part of the line
};

LineShape ShapeOf(std::string_view raw) {
    const std::string_view trimmed = Trim(raw);
    LineShape shape;
    if (trimmed.starts_with('[')) {
        const std::size_t close = trimmed.find(']');
        shape.isSection = true;
        shape.name = Trim(trimmed.substr(1, close == std::string_view::npos ? close : close - 1));
    } else if (!trimmed.starts_with(';')) {
        const std::size_t equals = trimmed.find('=');
        if (equals != std::string_view::npos) {
            shape.name = Trim(trimmed.substr(0, equals));
            shape.isKey = !shape.name.empty();
        }
    }
    return shape;
}

// A key line's value as a read gives it: after the first "=", up to a NUL byte (as a C
// string read from the file would end), trimmed, without one pair of enclosing quotes, cut
// to bufferSize - 1 characters.
std::string_view ValueOf(std::string_view raw, std::size_t bufferSize) {
    std::string_view value = raw.substr(raw.find('=') + 1);
    value = Trim(value.substr(0, value.find('\0')));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (bufferSize == 0) return {};
    if (value.size() < bufferSize) return value;  // no more characters than bytes
    return value.substr(0, PrefixOfCharacters(value, bufferSize - 1));
}

}  // namespace

ProfileFile ProfileFile::Load(const std::string& path) {
    auto loaded = LoadChecked(path);
    return loaded ? std::move(loaded).value() : ProfileFile();
}

kartolin::Result<std::string> ProfileFile::ReadText(const std::string& path) {
    auto bytes = platform::ReadWholeFile(path);
    if (!bytes) {
        // Only a file that could not be read is looked up again: a missing one is empty.
        if (platform::KindOf(path) == platform::PathKind::Missing) return std::string();
        return bytes.error();
    }
    // Files written on Windows may be UTF-16 or in the ANSI code page; kept as UTF-8.
    return text::FileTextToUtf8(std::move(bytes).value());
}

kartolin::Result<ProfileFile> ProfileFile::LoadChecked(const std::string& path) {
    auto text = ReadText(path);
    if (!text) return text.error();
    return Parse(*text);
}

ProfileFile ProfileFile::Parse(std::string_view text) {
    ProfileFile file;
    if (text.starts_with(kUtf8Bom)) {
        file.bom_ = true;
        text.remove_prefix(kUtf8Bom.size());
    }
    const auto lineFeeds = std::count(text.begin(), text.end(), '\n');
    file.lines_.reserve(
        static_cast<std::size_t>(lineFeeds > 0 ? lineFeeds + 1 : std::count(text.begin(), text.end(), '\r') + 1));
    while (!text.empty()) {
        Line& line = file.lines_.emplace_back();
        line.text = std::string(NextLine(text));
        const LineShape shape = ShapeOf(line.text);
        if (shape.isSection || shape.isKey) {
            line.kind = shape.isSection ? Line::Kind::Section : Line::Kind::Key;
            line.nameBegin = static_cast<std::size_t>(shape.name.data() - line.text.data());
            line.nameSize = shape.name.size();
        }
    }
    file.Index();
    return file;
}

void ProfileFile::ForEachKey(std::string_view text, std::string_view section, std::size_t bufferSize,
                             const std::function<void(std::string_view, std::string_view)>& visit) {
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    bool inSection = false;
    while (!text.empty()) {
        const std::string_view raw = NextLine(text);
        const LineShape shape = ShapeOf(raw);
        if (shape.isSection) {
            if (inSection) return;  // a later section of the same name is not read either
            inSection = EqualsNoCase(shape.name, section);
        } else if (shape.isKey && inSection) {
            visit(shape.name, ValueOf(raw, bufferSize));
        }
    }
}

void ProfileFile::Index() {
    index_.clear();
    index_.reserve(lines_.size());
    std::unordered_set<std::string> sections;
    std::optional<std::string_view> section;  // the current section, when it is the first of its name
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.isSection()) {
            section = sections.insert(IndexKey(line.name(), "")).second ? std::optional(line.name()) : std::nullopt;
        } else if (line.isKey() && section) {
            index_.emplace(IndexKey(*section, line.name()), i);  // the first of a name stays
        }
    }
}

std::vector<std::pair<std::string, std::string>> ProfileFile::Keys() const {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    for (const Line& line : lines_) {
        if (line.isSection()) section = line.name();
        if (line.isKey()) keys.emplace_back(section, line.name());
    }
    return keys;
}

std::optional<std::size_t> ProfileFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].isSection() && EqualsNoCase(lines_[i].name(), section)) return i;
    return std::nullopt;
}

std::size_t ProfileFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !lines_[i].isSection()) ++i;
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
    return std::string(ValueOf(lines_[*index].text, bufferSize));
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
    line.nameSize = cleanKey.size();
    line.kind = Line::Kind::Key;

    const auto header = FindSection(section);
    if (!header) {
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
        Line sectionLine;
        const std::string name = OneLine(Trim(section));
        sectionLine.text = "[" + name + "]";
        sectionLine.nameBegin = 1;
        sectionLine.nameSize = name.size();
        sectionLine.kind = Line::Kind::Section;
        lines_.push_back(std::move(sectionLine));
        lines_.push_back(std::move(line));
        Index();
        return;
    }
    const std::size_t end = SectionEnd(*header);
    std::size_t last = *header;  // the last line of the section that is not blank
    for (std::size_t i = *header + 1; i < end; ++i) {
        Line& existing = lines_[i];
        if (existing.isKey() && EqualsNoCase(existing.name(), cleanKey)) {
            // Replace in place; the key keeps the spelling it has in the file.
            existing.text = std::string(existing.name()) + "=" + OneLine(value);
            existing.nameBegin = 0;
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
