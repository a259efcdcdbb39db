// The QApplication of the dialog tests; the printer dialog lists the machine's printers.
#include <QApplication>

#include "tests/ui_dialogs_qt/DialogFixture.h"
#include "tests/support/qt/QtApplicationEnvironment.h"

namespace dialogtest {

namespace {

const testsupport::QtApplicationEnvironment& kEnvironment = testsupport::AddQtApplicationEnvironment(
    "test_dialogs_qt", testsupport::QtApplicationKind::Widgets, testsupport::PrintSystem::Machine);

}  // namespace

QApplication& App() { return static_cast<QApplication&>(kEnvironment.app()); }

}  // namespace dialogtest
