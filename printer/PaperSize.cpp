/*
 * Turns a paper setting into a row of one fixed table, trying the stored name first, then the
 * locale's sheet in whole millimetres, then the first row. The table holds points, so the
 * millimetre lookup converts back and rounds before it compares.
 */
#include "printer/PaperSize.h"

#include <array>

#include "platform/Locale.h"
#include "text/FileRoutines.h"

namespace kartolin::printer {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

constexpr std::array<Paper, 5> kPapers{{
    {"A4", 210 * kPointsPerMm, 297 * kPointsPerMm},
    {"Letter", 612, 792},
    {"Legal", 612, 1008},
    {"A3", 297 * kPointsPerMm, 420 * kPointsPerMm},
    {"A5", 148 * kPointsPerMm, 210 * kPointsPerMm},
}};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters alone, so the result does not depend on the C locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::span<const Paper> Papers() { return kPapers; }

std::optional<Paper> PaperNamed(std::string_view name) {
    for (const Paper& paper : kPapers) {
        if (SameLetters(paper.name, name)) return paper;
    }
    return std::nullopt;
}

std::optional<Paper> PaperOfMillimetres(int width, int height) {
    // Letter and Legal are whole inches, which LC_PAPER gives rounded to millimetres.
    for (const Paper& paper : kPapers) {
        // Letter is 612 pt, 215.9 mm, by 792 pt, 279.4 mm, so it matches 216 by 279. A sheet given
        // sideways, such as 297 by 210, finds nothing.
        if (text::RoundToNearest(paper.widthPt / kPointsPerMm) == width &&
            text::RoundToNearest(paper.heightPt / kPointsPerMm) == height)
            return paper;
    }
    return std::nullopt;
}

Paper ResolvePaper(std::string_view setting) {
    if (const std::optional<Paper> named = PaperNamed(setting)) return *named;
    if (const std::optional<platform::PaperMillimetres> local = platform::LocalePaper()) {
        if (const std::optional<Paper> paper = PaperOfMillimetres(local->width, local->height)) return *paper;
    }
    // Relies on A4 being the first row of kPapers.
    return kPapers[0];
}

}  // namespace kartolin::printer
