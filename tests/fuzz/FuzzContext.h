// The texts and number formats of the fuzz targets' runs: the English messages and the
// C locale's formats.
#pragma once

#include "platform/Locale.h"
#include "tests/support/EnglishMessages.h"
#include "tests/support/TestLocale.h"

using namespace kartolin;

namespace fuzzsupport {

using testsupport::EnglishMessages;

inline const platform::LocaleFormats& Locale() {
    static const platform::LocaleFormats locale = testsupport::CLocale();
    return locale;
}

}  // namespace fuzzsupport
