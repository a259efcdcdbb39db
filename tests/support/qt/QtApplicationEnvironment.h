// The one Qt application of a _qt test program, owned by a GoogleTest environment: made
// before the first test and destroyed after the last, while Qt's own globals still exist.
// Each program registers it once (a .cpp file in its folder) with its kind and print system.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace testsupport {

enum class QtApplicationKind {
    Gui,      // QGuiApplication: painting and printing without widgets
    Widgets,  // QApplication
};

enum class PrintSystem {
    Machine,  // whatever the machine offers
    None,     // CUPS_SERVER points at a socket nobody listens on: no printer unless a test
              // starts its own scheduler
};

class QtApplicationEnvironment final : public ::testing::Environment {
public:
    QtApplicationEnvironment(std::string_view programName, QtApplicationKind kind, PrintSystem printSystem);
    ~QtApplicationEnvironment() override;

    // The offscreen platform unless QT_QPA_PLATFORM says otherwise (ctest sets it).
    void SetUp() override;
    void TearDown() override;

    // The application, between SetUp and TearDown.
    QCoreApplication& app() const { return *app_; }

private:
    QtApplicationKind kind_;
    PrintSystem printSystem_;
    std::string name_;
    int argc_ = 1;
    std::array<char*, 2> argv_{};
    std::unique_ptr<QCoreApplication> app_;
};

// Registers the environment with GoogleTest, which owns it; returns it.
QtApplicationEnvironment& AddQtApplicationEnvironment(std::string_view programName, QtApplicationKind kind,
                                                      PrintSystem printSystem);

}  // namespace testsupport
