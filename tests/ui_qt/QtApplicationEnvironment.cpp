// The Qt application of the window tests, with a print system that is never the machine's
// own, so the tests see no printer; only the preview test that cups_print_test.sh runs
// (KARTOLIN_PREVIEW_QUEUE set) uses the private scheduler the script names.
#include <cstdlib>

#include "tests/support/qt/QtApplicationEnvironment.h"

namespace {

[[maybe_unused]] const testsupport::QtApplicationEnvironment& kEnvironment = testsupport::AddQtApplicationEnvironment(
    "test_ui_qt", testsupport::QtApplicationKind::Widgets,
    std::getenv("KARTOLIN_PREVIEW_QUEUE") != nullptr ? testsupport::PrintSystem::Machine
                                                     : testsupport::PrintSystem::None);

}  // namespace
