/*
 * Measures text as its utf8::Count times one pitch, whichever characters it holds.
 */
#include "scan/TextMeasure.h"

#include "scan/Utf8.h"

namespace mdlScan {

double FixedPitchMeasure::Width(std::string_view text) const {
    return static_cast<double>(utf8::Count(text)) * pitch_;
}

}  // namespace mdlScan
