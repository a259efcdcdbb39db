// One font face of a PDF document: its file's bytes, FreeType for the character map,
// advances and metrics, a harfbuzz font over the same bytes for shaping and subsetting,
// and what the document drew with it (the glyphs, and the text each glyph stands for),
// from which the embedded subset, its widths and its ToUnicode map are made.
//
// Measures are in font units (UnitsPerEm() to the em) and unhinted, as a printer measures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Result.h"
#include "printer/pdf/FontCatalog.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_face_t;
struct hb_font_t;

namespace kartolin::printer::pdf {

// FreeType's library instance, one for the faces of one surface (FreeType wants one per thread).
class FreeTypeLibrary {
public:
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_LibraryRec_* get() const { return library_; }

private:
    FT_LibraryRec_* library_ = nullptr;
};

class Face {
public:
    static kartolin::Result<std::unique_ptr<Face>> Load(FreeTypeLibrary& library, const FontFile& file);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // The glyph of a character; 0 (the missing glyph) when the face lacks it.
    uint32_t Glyph(char32_t character) const {
        if (character < kDirectGlyphs) {
            uint32_t& slot = direct_[character];
            if (slot == kUnknown) slot = LookUpGlyph(character);
            return slot;
        }
        return LookUpGlyph(character);
    }
    int32_t Advance(uint32_t glyph) const {
        if (glyph >= advances_.size()) return 0;
        int32_t& slot = advances_[glyph];
        if (slot == kUnknownAdvance) slot = LookUpAdvance(glyph);
        return slot;
    }

    int UnitsPerEm() const { return unitsPerEm_; }
    bool FixedPitch() const { return fixedPitch_; }
    bool Bold() const { return bold_; }
    int Ascent() const { return ascent_; }    // above the baseline, positive
    int Descent() const { return descent_; }  // below the baseline, positive
    int LineSpacing() const { return lineSpacing_; }
    hb_font_t* Shaper() const { return hbFont_; }
    const FontFile& File() const { return file_; }

    // Records that the glyph was drawn for `text` with `advance` (the first text and advance
    // seen are kept: a mark that shaping gives no advance keeps none), and returns the
    // advance the document's width table gives the glyph.
    int32_t Use(uint32_t glyph, std::u32string_view text, int32_t advance) {
        if (glyph >= used_.size()) return advance;
        if (!used_[glyph]) {
            used_[glyph] = true;
            drawnAdvance_[glyph] = advance;
            if (text.size() == 1) {
                single_[glyph] = text.front();
            } else if (!text.empty()) {
                cluster_.emplace(glyph, std::u32string(text));
            }
        }
        return drawnAdvance_[glyph];
    }

    // The PDF objects of the face for the fonts dictionary; what they need from the face.
    struct Embedding {
        std::string postScriptName;
        std::string program;  // the subset, or the whole file where subsetting fails
        bool cff = false;     // OpenType with CFF outlines (FontFile3), else TrueType (FontFile2)
        int unitsPerEm = 1000;
        int ascent = 0, descent = 0, capHeight = 0;
        int bbox[4] = {0, 0, 0, 0};
        double italicAngle = 0;
        bool fixedPitch = false;
        std::vector<std::pair<uint32_t, int32_t>> widths;        // used glyphs and their drawn advances
        std::vector<std::pair<uint32_t, std::u32string>> texts;  // used glyphs and their text
    };
    Embedding Embed() const;

private:
    Face() = default;
    static constexpr char32_t kDirectGlyphs = 0x3000;
    static constexpr uint32_t kUnknown = UINT32_MAX;
    static constexpr int32_t kUnknownAdvance = INT32_MIN;
    uint32_t LookUpGlyph(char32_t character) const;
    int32_t LookUpAdvance(uint32_t glyph) const;

    FontFile file_;
    std::string bytes_;
    FT_FaceRec_* ftFace_ = nullptr;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    int unitsPerEm_ = 1000;
    bool fixedPitch_ = false;
    bool bold_ = false;
    int ascent_ = 0, descent_ = 0, lineSpacing_ = 0;

    mutable std::vector<uint32_t> direct_;
    mutable std::vector<int32_t> advances_;
    std::vector<bool> used_;
    std::vector<int32_t> drawnAdvance_;
    std::vector<char32_t> single_;
    std::unordered_map<uint32_t, std::u32string> cluster_;
};

}  // namespace kartolin::printer::pdf
