// The Qt application of the window tests, with a print system that is never the machine's
// own, so the tests see no printer.
#include "tests/support/qt/QtApplicationEnvironment.h"

namespace {

[[maybe_unused]] const testsupport::QtApplicationEnvironment& kEnvironment = testsupport::AddQtApplicationEnvironment(
    "test_ui_qt", testsupport::QtApplicationKind::Widgets, testsupport::PrintSystem::None);

}  // namespace
