/*
 * Asks fontconfig for a sorted list of fonts per family and weight, keeps those a PDF can embed,
 * and answers both lookups from that list. SortedFor builds a list at the first request and reuses
 * it afterwards, so fonts installed later do not enter a list already built. Match takes the first
 * entry with a file, and FallbackFor the first that covers a character.
 */
#include "printer/pdf/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

namespace kartolin::printer::pdf {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The format string belongs to the pattern and is only viewed here. A font without an outline
// entry counts as not outlined.
bool Embeddable(FcPattern* font) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
    const std::string_view f(reinterpret_cast<const char*>(format));
    FcBool outline = FcFalse;
    FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    return outline && (f == "TrueType" || f == "CFF");
}

std::optional<FontFile> FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}

}  // namespace

// The fonts in fontconfig's order for one request, the embeddable ones only.
struct FontCatalog::Sorted {
    std::unique_ptr<FcFontSet, FontSetDeleter> set;
    std::vector<FcPattern*> usable;  // owned by set
};

FontCatalog::FontCatalog() : config_(FcInitLoadConfigAndFonts()) {}

FontCatalog::~FontCatalog() {
    // Members are destroyed after this body, so without the clear the font sets would outlive the
    // configuration they came from.
    sorted_.clear();
    if (config_ != nullptr) FcConfigDestroy(config_);
}

FontCatalog::Sorted& FontCatalog::SortedFor(std::string_view family, bool bold) {
    auto key = std::make_pair(std::string(family), bold);
    auto found = sorted_.find(key);
    if (found != sorted_.end()) return *found->second;

    auto sorted = std::make_unique<Sorted>();
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(key.first.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    // Aliases and defaults must be filled in before sorting, as the sort compares complete
    // patterns.
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Trimming is off: it would drop fonts whose characters earlier ones cover, even where those
    // earlier ones are then rejected as not embeddable.
    sorted->set.reset(FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result));
    if (sorted->set) {
        for (int i = 0; i < sorted->set->nfont; ++i) {
            if (Embeddable(sorted->set->fonts[i])) sorted->usable.push_back(sorted->set->fonts[i]);
        }
    }
    return *sorted_.emplace(std::move(key), std::move(sorted)).first->second;
}

std::optional<FontFile> FontCatalog::Match(std::string_view family, bool bold) {
    const Sorted& sorted = SortedFor(family, bold);
    for (FcPattern* font : sorted.usable) {
        if (std::optional<FontFile> file = FileOf(font)) return file;
    }
    return std::nullopt;
}

std::optional<FontFile> FontCatalog::FallbackFor(std::string_view family, bool bold, char32_t character) {
    const Sorted& sorted = SortedFor(family, bold);
    for (FcPattern* font : sorted.usable) {
        FcCharSet* charset = nullptr;
        // A font that does not state its characters is passed over.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        if (FcCharSetHasChar(charset, character)) return FileOf(font);
    }
    return std::nullopt;
}

}  // namespace kartolin::printer::pdf
