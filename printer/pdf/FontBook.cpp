/*
 * Picks a face for each character and turns code points into placed glyphs, loading faces when
 * they are first needed. Primary comes first: it files the request under the index of its primary
 * face, where LayOut later finds it. LayOut tries plain advances and otherwise hands over to
 * Shape, which gets substitutes from FaceFor and runs harfbuzz once per stretch of one face. Faces
 * are added to faces_ and not taken out, so an index stays good, while a Request reference holds
 * only until requests_ is resized.
 */
#include "printer/pdf/FontBook.h"

#include <hb.h>

#include <algorithm>
#include <optional>

namespace kartolin::printer::pdf {

namespace {

bool RightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

// Joiners and direction marks come under the format category, so they count here beside the true
// marks.
bool Combines(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT: return true;
        default: return false;
    }
}

}  // namespace

// The early return settles common text without a category lookup, which counts because LayOut may
// ask this of each character in a text.
bool NeedsShaping(char32_t c) {
    if (c < 0x0300) return false;  // Latin, Latin-1 and the extended Latin blocks
    return RightToLeft(c) || Combines(c);
}

// The index is the size of faces_ before the push, so the first face gets 0. A file that fails to
// load is not remembered and is tried again at the next call.
kartolin::Result<uint16_t> FontBook::FaceOf(const FontFile& file) {
    if (auto it = faceOfFile_.find(file); it != faceOfFile_.end()) return it->second;
    kartolin::Result<std::unique_ptr<Face>> face = Face::Load(library_, file);
    if (!face) return face.error();
    const auto index = static_cast<uint16_t>(faces_.size());
    faces_.push_back(std::move(face).value());
    faceOfFile_.emplace(file, index);
    return index;
}

kartolin::Result<uint16_t> FontBook::Primary(std::string_view family, bool bold) {
    auto key = std::make_pair(std::string(family), bold);
    if (auto it = primaryOf_.find(key); it != primaryOf_.end()) return it->second;
    const std::optional<FontFile> file = catalog_.Match(family, bold);
    if (!file) return kartolin::Error{"no font is installed for \"" + key.first + "\"", 0};
    kartolin::Result<uint16_t> face = FaceOf(*file);
    if (!face) return face.error();
    // Requests are kept by primary face; two names that give one face share the request.
    if (requests_.size() <= *face) requests_.resize(*face + 1u);
    // The resize can leave blank entries: with one entry and primary face 3, entries 1 and 2 are
    // blank. An empty family marks an entry as unclaimed, so the first name to reach a face sets
    // the fallback order for later names that share it.
    Request& request = requests_[*face];
    if (request.family.empty()) {
        request.family = key.first;
        request.bold = bold;
        request.face = *face;
    }
    primaryOf_.emplace(std::move(key), *face);
    return *face;
}

// Tries the primary face, then remembered answers, then the catalogue. A loaded fallback must
// itself have a glyph for the character, whatever fontconfig's character set says. A miss or a
// failed load is remembered as the primary face, so the search is not repeated.
uint16_t FontBook::FaceFor(Request& request, char32_t character) {
    if (faces_[request.face]->Glyph(character) != 0) return request.face;
    if (auto it = request.fallback.find(character); it != request.fallback.end()) return it->second;
    uint16_t chosen = request.face;  // nothing has it: the primary face's missing glyph
    if (const std::optional<FontFile> file = catalog_.FallbackFor(request.family, request.bold, character)) {
        if (kartolin::Result<uint16_t> face = FaceOf(*file); face && faces_[*face]->Glyph(character) != 0) {
            chosen = *face;
        }
    }
    request.fallback.emplace(character, chosen);
    return chosen;
}

// Expects an index that Primary gave out, because Primary fills in the family and face that
// shaping relies on.
void FontBook::LayOut(uint16_t primary, std::u32string_view text, std::vector<PlacedGlyph>& glyphs) {
    glyphs.clear();
    const Face& face = *faces_[primary];
    if (face.FixedPitch()) {
        bool simple = true;
        for (uint32_t i = 0; i < text.size(); ++i) {
            const uint32_t glyph = face.Glyph(text[i]);
            // One such character sends the whole text to Shape; the glyphs placed so far are
            // dropped, so the two layouts are not mixed.
            if (glyph == 0 || NeedsShaping(text[i])) {
                simple = false;
                break;
            }
            glyphs.push_back({primary, glyph, face.Advance(glyph), 0, 0, i, 1});
        }
        if (simple) return;
        glyphs.clear();
    }
    if (requests_.size() <= primary) requests_.resize(primary + 1u);
    Shape(requests_[primary], text, glyphs);
}

void FontBook::Shape(Request& request, std::u32string_view text, std::vector<PlacedGlyph>& glyphs) {
    // The face of each cluster (a character and the marks or joiners after it): the
    // primary face when it has them all, else the fallback face of the first one it lacks
    // when that one has them all, else each character's own face.
    runFaces_.resize(text.size());
    for (std::size_t start = 0; start < text.size();) {
        // For e, U+0301, x the first cluster is characters 0 and 1 and the second is 2. A
        // right-to-left character opens a cluster of its own.
        std::size_t end = start + 1;
        while (end < text.size() && NeedsShaping(text[end]) && !RightToLeft(text[end])) ++end;
        const auto hasAll = [&](uint16_t face) {
            for (std::size_t i = start; i < end; ++i) {
                if (faces_[face]->Glyph(text[i]) == 0) return false;
            }
            return true;
        };
        std::optional<uint16_t> chosen;
        if (hasAll(request.face)) {
            chosen = request.face;
        } else {
            for (std::size_t i = start; i < end && !chosen; ++i) {
                if (faces_[request.face]->Glyph(text[i]) != 0) continue;
                const uint16_t fallback = FaceFor(request, text[i]);
                if (hasAll(fallback)) chosen = fallback;
                break;
            }
        }
        for (std::size_t i = start; i < end; ++i) runFaces_[i] = chosen ? *chosen : FaceFor(request, text[i]);
        start = end;
    }
    hb_buffer_t* buffer = hb_buffer_create();
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start + 1;
        while (end < text.size() && runFaces_[end] == runFaces_[start]) ++end;
        const uint16_t faceIndex = runFaces_[start];
        hb_buffer_clear_contents(buffer);
        // The whole text is passed with the run marked by offset and length, so harfbuzz sees the
        // neighbours as context and cluster values count from the start of the text.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                            static_cast<unsigned>(start), static_cast<int>(end - start));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(faces_[faceIndex]->Shaper(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
        const bool backwards = HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer));
        // A cluster's characters run to the next larger cluster value (or the run's end);
        // only the first glyph of a cluster stands for them.
        clusters_.clear();
        for (unsigned g = 0; g < count; ++g) clusters_.push_back(info[g].cluster);
        std::sort(clusters_.begin(), clusters_.end());
        clusters_.erase(std::unique(clusters_.begin(), clusters_.end()), clusters_.end());
        for (unsigned g = 0; g < count; ++g) {
            const uint32_t cluster = info[g].cluster;
            const auto after = std::upper_bound(clusters_.begin(), clusters_.end(), cluster);
            const uint32_t next = after == clusters_.end() ? static_cast<uint32_t>(end) : *after;
            // With clusters 0 0 2 3 in a run ending at 5, the lengths are 2, 0, 1 and 2. A
            // backward run lists them as 3 2 0 0, so there the last glyph of a group carries the
            // length.
            const bool first = backwards ? (g + 1 == count || info[g + 1].cluster != cluster)
                                         : (g == 0 || info[g - 1].cluster != cluster);
            glyphs.push_back({faceIndex, info[g].codepoint, pos[g].x_advance, pos[g].x_offset, pos[g].y_offset, cluster,
                              first ? next - cluster : 0});
        }
        start = end;
    }
    hb_buffer_destroy(buffer);
}

}  // namespace kartolin::printer::pdf
