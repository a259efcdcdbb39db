// The Qt application of the printing tests (offscreen, as ctest runs every _qt test) and
// a print system that is never the machine's own: CUPS_SERVER points at a socket nobody
// listens on, so the tests see no printer unless one starts its own scheduler.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/TempTree.h"

namespace {

class QtApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        static const std::string kNoScheduler = testsupport::MakeTempDirectory("kartolin-nocups") + "/none.sock";
        setenv("CUPS_SERVER", kNoScheduler.c_str(), 1);
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_.data());
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[18] = "test_printer_qt";
    std::array<char*, 2> argv_{name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
