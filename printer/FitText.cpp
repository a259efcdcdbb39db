#include "printer/FitText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Utf8.h"
#include "text/Names.h"

namespace kartolin::printer {

double WholeUnits(double value) {
    // std::nearbyint rounds in the current mode, which is to-nearest-even unless changed.
    return std::nearbyint(value);
}

double LimitOf(double width, double step) {
    if (!(step > 0)) return width;
    return std::min(width, WholeUnits(width / step) * step);
}

std::string ShrinkToWidth(std::string_view text, double limit, const text::TextMeasure& measure) {
    if (measure.Width(text) <= limit) return std::string(text);
    // Cutting one character at a time and measuring each time is quadratic in the length
    // (an indented name on level 5,000 is 15,000 characters); the widths grow with every
    // character appended, so the longest prefix that fits is found by bisection instead:
    // the same result in a logarithmic number of measurements.
    std::vector<std::size_t> ends;  // byte length of the first k + 1 characters
    for (std::size_t pos = 0; pos < text.size();) {
        pos += platform::utf8::LengthAt(text, pos);
        ends.push_back(pos);
    }
    const std::size_t count = ends.size();
    const auto prefix = [&](std::size_t chars) { return text.substr(0, chars == 0 ? 0 : ends[chars - 1]); };
    if (count < 2) return std::string();  // one character that does not fit
    // The longest prefix of 2 .. count - 1 characters that fits; one character when none does.
    std::size_t low = 1;  // kept whether it fits or not
    std::size_t high = count - 1;
    while (low < high) {
        const std::size_t mid = low + (high - low + 1) / 2;
        if (measure.Width(prefix(mid)) <= limit) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return std::string(prefix(low));
}

std::string FitText(std::string_view text, double width, const text::TextMeasure& measure, double step) {
    if (measure.Width(text) <= width) return std::string(text);
    const std::size_t dot = text.rfind('.');
    std::string_view base = text;
    std::string ext;
    if (dot != std::string_view::npos) {
        base = text.substr(0, dot);
        ext = text.substr(dot);
    }
    // The extension's share is a proportion, rounded; the base's limit keeps the whole
    // inside the width.
    if (measure.Width(ext) > width / 3) {
        ext = ShrinkToWidth(ext, WholeUnits((width / 3 + measure.Width("...")) / step) * step, measure) + "...";
    }
    std::string result = ShrinkToWidth(base, LimitOf(width - measure.Width(ext + "..."), step), measure);
    result += "...";
    result += ext;
    return result;
}

std::string FitInside(std::string_view text, double width, const text::TextMeasure& measure, double step) {
    std::string fitted = FitText(text, width, measure, step);
    if (measure.Width(fitted) <= width) return fitted;
    fitted = ShrinkToWidth(fitted, width, measure);
    return measure.Width(fitted) <= width ? fitted : std::string();
}

std::string FitPath(std::string_view path, double width, const text::TextMeasure& measure, double step) {
    std::string shortened = text::ShortenPath(path, LimitOf(width, step), measure);
    if (measure.Width(shortened) <= width) return shortened;
    return FitInside(shortened, width, measure, step);
}

std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return out;
}

}  // namespace kartolin::printer
