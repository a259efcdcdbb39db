// The Qt application of the printing tests (no widgets) and a print system that is never
// the machine's own, so the tests see no printer unless one starts its own scheduler.
#include "tests/support/qt/QtApplicationEnvironment.h"

namespace {

[[maybe_unused]] const testsupport::QtApplicationEnvironment& kEnvironment = testsupport::AddQtApplicationEnvironment(
    "test_printer_qt", testsupport::QtApplicationKind::Gui, testsupport::PrintSystem::None);

}  // namespace
