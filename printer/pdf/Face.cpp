/*
 * Reads a font file into memory and opens it twice over the same bytes, with FreeType for metrics
 * and harfbuzz for subsetting, then turns the glyphs recorded as drawn into an embeddable font.
 * Neither library copies the bytes, so they must stay unchanged as long as the face lives. Embed
 * sees what Use has recorded so far, so it belongs after the last drawing.
 */
#include "printer/pdf/Face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cctype>

#include "platform/Files.h"

namespace kartolin::printer::pdf {

namespace {

constexpr std::size_t kMaxFontBytes = std::size_t{256} << 20;

// "My Sans (Bold)" becomes "MySansBold". When nothing is left, the letters and digits of the file
// name serve, extension included, so "My-Font.ttf" gives "MyFontttf".
std::string CleanPostScriptName(const char* name, const FontFile& file) {
    std::string out;
    if (name != nullptr) {
        for (const char* p = name; *p != '\0'; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            // PDF names: no blanks, delimiters or '#' (which would start an escape).
            if (c > 0x20 && c < 0x7F && std::string_view("()<>[]{}/%#").find(*p) == std::string_view::npos) out += *p;
        }
    }
    if (out.empty()) {
        const std::size_t slash = file.path.find_last_of('/');
        for (char c : file.path.substr(slash == std::string::npos ? 0 : slash + 1)) {
            if (std::isalnum(static_cast<unsigned char>(c))) out += c;
        }
    }
    return out.empty() ? std::string("Font") : out;
}

}  // namespace

FreeTypeLibrary::FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FreeTypeLibrary::~FreeTypeLibrary() {
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

kartolin::Result<std::unique_ptr<Face>> Face::Load(FreeTypeLibrary& library, const FontFile& file) {
    if (library.get() == nullptr) return kartolin::Error{"cannot start the font engine", 0};
    // Owned from the start, so the early returns below release through the destructor whatever has
    // been opened by then.
    std::unique_ptr<Face> face(new Face());
    face->file_ = file;
    kartolin::Result<std::string> bytes = platform::ReadWholeFile(file.path, kMaxFontBytes);
    if (!bytes) return bytes.error();
    face->bytes_ = std::move(bytes).value();
    const auto* data = reinterpret_cast<const FT_Byte*>(face->bytes_.data());
    if (FT_New_Memory_Face(library.get(), data, static_cast<FT_Long>(face->bytes_.size()), file.index,
                           &face->ftFace_) != 0) {
        face->ftFace_ = nullptr;
        return kartolin::Error{"cannot read the font " + file.path, 0};
    }
    FT_Face ft = face->ftFace_;
    if (!FT_IS_SCALABLE(ft) || !FT_IS_SFNT(ft) || ft->units_per_EM == 0) {
        return kartolin::Error{"the font " + file.path + " cannot be embedded", 0};
    }
    face->unitsPerEm_ = ft->units_per_EM;
    face->fixedPitch_ = FT_IS_FIXED_WIDTH(ft);
    face->bold_ = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    face->ascent_ = ft->ascender;
    // FreeType gives a descender below the baseline as negative, so -200 becomes 200 here; Embed
    // turns the sign back.
    face->descent_ = -ft->descender;
    // With ascent 800, descent 200 and a height of 900 the spacing is 1000, so that neighbouring
    // lines do not overlap.
    face->lineSpacing_ = std::max<int>(ft->height, face->ascent_ + face->descent_);

    hb_blob_t* blob = hb_blob_create(face->bytes_.data(), static_cast<unsigned>(face->bytes_.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face->hbFace_ = hb_face_create(blob, static_cast<unsigned>(file.index));
    hb_blob_destroy(blob);
    face->hbFont_ = hb_font_create(face->hbFace_);

    const auto glyphs = static_cast<std::size_t>(ft->num_glyphs);
    // 0 is a real answer here, the missing glyph, so an unfilled slot needs another mark; the
    // advances have their own for the same reason.
    face->direct_.assign(kDirectGlyphs, kUnknown);
    face->advances_.assign(glyphs, kUnknownAdvance);
    face->used_.assign(glyphs, false);
    face->drawnAdvance_.assign(glyphs, 0);
    face->single_.assign(glyphs, 0);
    return face;
}

// FreeType's face must be closed while its library is still open, so faces have to go before their
// FreeTypeLibrary. The bytes are freed after this body, when neither library reads them any more.
Face::~Face() {
    if (hbFont_ != nullptr) hb_font_destroy(hbFont_);
    if (hbFace_ != nullptr) hb_face_destroy(hbFace_);
    if (ftFace_ != nullptr) FT_Done_Face(ftFace_);
}

uint32_t Face::LookUpGlyph(char32_t character) const { return FT_Get_Char_Index(ftFace_, character); }

int32_t Face::LookUpAdvance(uint32_t glyph) const {
    FT_Fixed advance = 0;
    // Without scaling the value is in whole font units instead of 16.16 pixels. A failed lookup
    // yields 0, which Advance then caches.
    if (FT_Get_Advance(ftFace_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return static_cast<int32_t>(advance);
}

Face::Embedding Face::Embed() const {
    Embedding e;
    FT_Face ft = ftFace_;
    e.postScriptName = CleanPostScriptName(FT_Get_Postscript_Name(ft), file_);
    e.unitsPerEm = unitsPerEm_;
    e.ascent = ascent_;
    e.descent = -descent_;
    // Stays for fonts whose OS/2 table is absent, is older than version 2, which first has the
    // field, or holds no positive cap height.
    e.capHeight = ascent_;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0) {
        e.capHeight = os2->sCapHeight;
    }
    if (const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST))) {
        // The field is 16.16 fixed point: -786432 is -12 degrees.
        e.italicAngle = static_cast<double>(post->italicAngle) / 65536.0;
    }
    e.bbox[0] = static_cast<int>(ft->bbox.xMin);
    e.bbox[1] = static_cast<int>(ft->bbox.yMin);
    e.bbox[2] = static_cast<int>(ft->bbox.xMax);
    e.bbox[3] = static_cast<int>(ft->bbox.yMax);
    e.fixedPitch = fixedPitch_;
    hb_blob_t* cff = hb_face_reference_table(hbFace_, HB_TAG('C', 'F', 'F', ' '));
    // A missing table comes back as an empty blob, so the length tells whether the outlines are
    // CFF.
    e.cff = hb_blob_get_length(cff) > 0;
    hb_blob_destroy(cff);

    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input != nullptr) {
        hb_set_t* glyphs = hb_subset_input_glyph_set(input);
        hb_set_add(glyphs, 0);
        for (uint32_t g = 0; g < used_.size(); ++g) {
            if (used_[g]) hb_set_add(glyphs, g);
        }
        // The glyph numbers stay, so the content streams' codes (CID = glyph) hold.
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        if (hb_face_t* subset = hb_subset_or_fail(hbFace_, input)) {
            hb_blob_t* out = hb_face_reference_blob(subset);
            unsigned length = 0;
            const char* data = hb_blob_get_data(out, &length);
            // Copied out before the blob is released. A failed subset leaves program empty, which
            // the fallback below tests.
            if (data != nullptr && length > 0) e.program.assign(data, length);
            hb_blob_destroy(out);
            hb_face_destroy(subset);
        }
        hb_subset_input_destroy(input);
    }
    if (e.program.empty()) e.program = bytes_;  // the whole face is still a valid font

    // Lists the drawn glyphs in rising order. A glyph recorded without text gets a width but no
    // text entry.
    for (uint32_t g = 0; g < used_.size(); ++g) {
        if (!used_[g]) continue;
        e.widths.emplace_back(g, drawnAdvance_[g]);
        if (single_[g] != 0) {
            e.texts.emplace_back(g, std::u32string(1, single_[g]));
        } else if (auto it = cluster_.find(g); it != cluster_.end() && !it->second.empty()) {
            e.texts.emplace_back(g, it->second);
        }
    }
    return e;
}

}  // namespace kartolin::printer::pdf
