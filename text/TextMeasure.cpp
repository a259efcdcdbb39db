/*
 * Multiplies the UTF-8 character count by the pitch to get a width.
 */
#include "text/TextMeasure.h"

#include "platform/Utf8.h"

namespace kartolin::text {

double FixedPitchMeasure::Width(std::string_view text) const {
    return static_cast<double>(platform::utf8::Count(text)) * pitch_;
}

}  // namespace kartolin::text
