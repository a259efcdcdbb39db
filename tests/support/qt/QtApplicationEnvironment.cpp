/*
 * Holds the Qt application that a test program's tests share. Registration hands the environment
 * to GoogleTest, whose SetUp call first settles the environment variables and then constructs the
 * application that reads them.
 */
#include "tests/support/qt/QtApplicationEnvironment.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>

#include "tests/support/TempTree.h"

namespace testsupport {

// Qt keeps referring to argc and argv while the application lives, so both are members, with argv_
// pointing into name_. app_ is declared after them and is therefore destroyed first.
QtApplicationEnvironment::QtApplicationEnvironment(std::string_view programName, QtApplicationKind kind,
                                                   PrintSystem printSystem)
    : kind_(kind), printSystem_(printSystem), name_(programName), argv_{name_.data(), nullptr} {}

QtApplicationEnvironment::~QtApplicationEnvironment() = default;

void QtApplicationEnvironment::SetUp() {
    if (printSystem_ == PrintSystem::None) {
        // Static, so the directory is made once per process; none.sock itself is never created.
        static const std::string kNoScheduler = MakeTempDirectory("kartolin-nocups") + "/none.sock";
        setenv("CUPS_SERVER", kNoScheduler.c_str(), 1);
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (kind_ == QtApplicationKind::Widgets) {
        app_ = std::make_unique<QApplication>(argc_, argv_.data());
    } else {
        app_ = std::make_unique<QGuiApplication>(argc_, argv_.data());
    }
}

void QtApplicationEnvironment::TearDown() { app_.reset(); }

QtApplicationEnvironment& AddQtApplicationEnvironment(std::string_view programName, QtApplicationKind kind,
                                                      PrintSystem printSystem) {
    auto* environment = new QtApplicationEnvironment(programName, kind, printSystem);
    ::testing::AddGlobalTestEnvironment(environment);
    return *environment;
}

}  // namespace testsupport
