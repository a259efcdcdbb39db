// Measures the width of a text in some font: a window's, the printer's, or a fixed-pitch
// measure in tests and on a terminal.
#pragma once

#include <string_view>

namespace kartolin::text {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double Width(std::string_view text) const = 0;
};

// Every character (UTF-8 code point; an invalid byte counts as one) is `pitch` wide.
class FixedPitchMeasure final : public TextMeasure {
public:
    explicit FixedPitchMeasure(double pitch = 1.0) : pitch_(pitch) {}
    double Width(std::string_view text) const override;

private:
    double pitch_;
};

}  // namespace kartolin::text
