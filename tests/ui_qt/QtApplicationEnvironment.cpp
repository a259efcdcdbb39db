// The Qt application of the window tests: offscreen, as ctest runs every _qt test, with a
// print system that is never the machine's own (CUPS_SERVER points at a socket nobody
// listens on), so the tests see no printer.
#include <gtest/gtest.h>

#include <QApplication>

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
        app_ = std::make_unique<QApplication>(argc_, argv_.data());
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[12] = "test_ui_qt";
    std::array<char*, 2> argv_{name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
