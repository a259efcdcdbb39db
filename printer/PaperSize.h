// The sheets a listing can be printed on, by the names of the PaperSize setting, and the
// sheet of an empty setting: the one the locale's LC_PAPER names, A4 where it names none.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kartolin::printer {

struct Paper {
    std::string_view name;  // as stored: "A4", "Letter", ...
    double widthPt;         // portrait, in points (1/72 inch)
    double heightPt;
};

// A4, Letter, Legal, A3 and A5, in the order the Options dialog offers them.
std::span<const Paper> Papers();

// The paper of a stored name (case-insensitive); nullopt for an empty or unknown name.
std::optional<Paper> PaperNamed(std::string_view name);

// The paper of a sheet given in whole millimetres (as LC_PAPER gives it); nullopt for a
// sheet that is none of Papers().
std::optional<Paper> PaperOfMillimetres(int width, int height);

// The sheet of the setting: the named paper; for an empty or unknown name the locale's,
// and A4 where the locale names none or one we do not know.
Paper ResolvePaper(std::string_view setting);

}  // namespace kartolin::printer
