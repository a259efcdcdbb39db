// Finding font files with fontconfig: the face of a family name (aliases resolve as the
// desktop resolves them, so "Courier New" gives its metric twin), and the face that holds
// a character the chosen face lacks. Only outline fonts that can be embedded in a PDF
// (TrueType, or OpenType with CFF outlines) are offered.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

struct _FcConfig;

namespace kartolin::printer::pdf {

struct FontFile {
    std::string path;
    int index = 0;  // the face within a collection
    bool operator<(const FontFile& other) const { return std::tie(path, index) < std::tie(other.path, other.index); }
    bool operator==(const FontFile& other) const = default;
};

class FontCatalog {
public:
    FontCatalog();
    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    // The best face for the family; nullopt when the system has no usable font at all.
    std::optional<FontFile> Match(std::string_view family, bool bold);
    // The first face, in the family's fallback order, that has the character.
    std::optional<FontFile> FallbackFor(std::string_view family, bool bold, char32_t character);

private:
    struct Sorted;
    Sorted& SortedFor(std::string_view family, bool bold);

    _FcConfig* config_ = nullptr;  // the catalogue's own configuration, so that it is freed with it
    std::map<std::pair<std::string, bool>, std::unique_ptr<Sorted>> sorted_;
};

}  // namespace kartolin::printer::pdf
