// The faces of one PDF surface and how a piece of text becomes glyphs. A font request
// (family, bold) resolves to its primary face; characters that face lacks come from the
// first fallback face that has them. Text is laid out character by character from the
// face's own advances when that is exact: a fixed-pitch face, and no character that
// combines with another or runs right to left. Anything else is shaped with harfbuzz,
// one run per face. Measuring and drawing both use the same layout.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Result.h"
#include "printer/pdf/Face.h"
#include "printer/pdf/FontCatalog.h"

namespace kartolin::printer::pdf {

// One glyph of a laid-out text; measures in font units of its face.
struct PlacedGlyph {
    uint16_t face = 0;
    uint32_t glyph = 0;
    int32_t advance = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    uint32_t textStart = 0;   // the characters it stands for, in the laid-out text
    uint32_t textLength = 0;  // 0 for a further glyph of the same characters
};

class FontBook {
public:
    FontBook() = default;
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // The primary face of a request; fails when the system has no usable font.
    kartolin::Result<uint16_t> Primary(std::string_view family, bool bold);
    Face& face(uint16_t index) const { return *faces_[index]; }
    std::size_t size() const { return faces_.size(); }

    // Lays out `text` (code points) for the request whose primary face is `primary`.
    // `glyphs` is overwritten.
    void LayOut(uint16_t primary, std::u32string_view text, std::vector<PlacedGlyph>& glyphs);

private:
    struct Request {
        std::string family;
        bool bold = false;
        uint16_t face = 0;
        std::map<char32_t, uint16_t> fallback;  // character -> face
    };
    kartolin::Result<uint16_t> FaceOf(const FontFile& file);
    uint16_t FaceFor(Request& request, char32_t character);
    void Shape(Request& request, std::u32string_view text, std::vector<PlacedGlyph>& glyphs);

    FreeTypeLibrary library_;
    FontCatalog catalog_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<FontFile, uint16_t> faceOfFile_;
    std::vector<Request> requests_;  // by primary face
    std::map<std::pair<std::string, bool>, uint16_t> primaryOf_;
    std::vector<uint16_t> runFaces_;  // scratch for Shape
    std::vector<uint32_t> clusters_;
};

// True for a character that needs shaping: a combining mark, a format character (joiners,
// marks of direction) or one of a right-to-left script.
bool NeedsShaping(char32_t character);

}  // namespace kartolin::printer::pdf
