// The number and date formats of the C locale, fixed, for tests that must not depend on
// the machine's locale.
#pragma once

#include "platform/Locale.h"

using namespace kartolin;

namespace testsupport {

// Thousands ",", decimal ".", date "/", time ":", short date "mm/dd/yy".
inline platform::LocaleFormats CLocale() { return {",", ".", "/", ":", "mm/dd/yy"}; }

}  // namespace testsupport
