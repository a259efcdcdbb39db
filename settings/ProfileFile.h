// A profile (INI) file held in memory, with the semantics of the system's profile-file
// functions: sections and keys matched without regard to case; a write replaces a key in
// place or appends it at the end of its section (a new section goes at the end of the
// file); other sections, keys, comments and blank lines stay as they were; a read trims
// blanks around the value and removes one pair of enclosing single or double quotes, and
// cuts the value to bufferSize - 1 characters. Reads LF, CR LF and CR-only line ends;
// writes CR LF. Used for filter files, language files and the settings store.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Result.h"

namespace kartolin::settings {

class ProfileFile {
public:
    ProfileFile() = default;

    // Reads a file. A missing file gives an empty profile (reads then give their
    // defaults); an unreadable one too, with the error available from Load's caller via
    // LoadChecked.
    static ProfileFile Load(const std::string& path);
    static kartolin::Result<ProfileFile> LoadChecked(const std::string& path);
    static ProfileFile Parse(std::string_view text);
    // A file's text as Load reads it (as UTF-8); a missing file gives an empty text.
    static kartolin::Result<std::string> ReadText(const std::string& path);

    // Reads a file's text once, keeping nothing: visit(key, value) for every key of the
    // first section of that name, in file order, the value as Get reads it. Where a key
    // is there twice, Get reads the first; the caller keeps that one.
    static void ForEachKey(std::string_view text, std::string_view section, std::size_t bufferSize,
                           const std::function<void(std::string_view key, std::string_view value)>& visit);

    // The value, or nullopt when the section or key is absent.
    std::optional<std::string> Get(std::string_view section, std::string_view key, std::size_t bufferSize = 260) const;
    std::string Get(std::string_view section, std::string_view key, std::string_view fallback,
                    std::size_t bufferSize) const;

    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Every key as (section, key) in file order, for stores that are not files.
    std::vector<std::pair<std::string, std::string>> Keys() const;

    // The whole file as text, CR LF line ends.
    std::string Serialize() const;
    // Writes the file atomically; on failure the previous file is left intact.
    kartolin::Status Save(const std::string& path) const;

    bool empty() const { return lines_.empty(); }

private:
    struct Line {
        enum class Kind : unsigned char { Other, Section, Key };
        std::string text;  // the raw line without its line end
        // A section line's name or a key line's key (trimmed), as a part of text.
        std::size_t nameBegin = 0;
        std::size_t nameSize = 0;
        Kind kind = Kind::Other;

        bool isSection() const { return kind == Kind::Section; }
        bool isKey() const { return kind == Kind::Key; }
        std::string_view name() const { return std::string_view(text).substr(nameBegin, nameSize); }
    };
    std::optional<std::size_t> FindSection(std::string_view section) const;  // first match
    std::size_t SectionEnd(std::size_t header) const;                        // the next section line, or the end
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;
    // Remakes index_ from lines_; after every change of the lines.
    void Index();

    std::vector<Line> lines_;
    // The line of each key that a read finds (in the first section of its name, the first
    // of its name there), by "section\nkey" in lower case: a language file's hundreds of
    // reads would otherwise each scan the file.
    std::unordered_map<std::string, std::size_t> index_;
    bool bom_ = false;  // the file began with a UTF-8 byte order mark, kept on writing
};

}  // namespace kartolin::settings
