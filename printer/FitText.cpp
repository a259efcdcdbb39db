#include "printer/FitText.h"

#include <cmath>

#include "scan/Utf8.h"

namespace mdlPrintPrinter {

namespace {

// The byte offset of the last character of a non-empty text.
std::size_t LastCharStart(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += mdlScan::utf8::LengthAt(text, pos)) last = pos;
    return last;
}

}  // namespace

double WholeUnits(double value) {
    // std::nearbyint rounds in the current mode, which is to-nearest-even unless changed.
    return std::nearbyint(value);
}

std::string ShrinkToWidth(std::string_view text, double limit, const mdlScan::TextMeasure& measure) {
    std::string_view rest = text;
    for (;;) {
        if (measure.Width(rest) <= limit) break;
        if (rest.empty()) break;
        rest = rest.substr(0, LastCharStart(rest));
        if (mdlScan::utf8::Count(rest) < 2) break;
    }
    return std::string(rest);
}

std::string FitText(std::string_view text, double width, const mdlScan::TextMeasure& measure) {
    if (measure.Width(text) <= width) return std::string(text);
    const std::size_t dot = text.rfind('.');
    std::string_view base = text;
    std::string ext;
    if (dot != std::string_view::npos) {
        base = text.substr(0, dot);
        ext = text.substr(dot);
    }
    if (measure.Width(ext) > width / 3) {
        ext = ShrinkToWidth(ext, WholeUnits(width / 3 + measure.Width("...")), measure) + "...";
    }
    std::string result = ShrinkToWidth(base, WholeUnits(width - measure.Width(ext + "...")), measure);
    result += "...";
    result += ext;
    return result;
}

std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return out;
}

}  // namespace mdlPrintPrinter
