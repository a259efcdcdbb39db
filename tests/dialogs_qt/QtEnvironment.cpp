// The QApplication of the dialog tests, owned by a GoogleTest environment.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "tests/dialogs_qt/DialogFixture.h"

namespace dialogtest {

namespace {

class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }
    QApplication& app() { return *app_; }

private:
    int argc_ = 1;
    char name_[16] = "test_dialogs_qt";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest owns the environment.
QtEnvironment* const kEnvironment =
    static_cast<QtEnvironment*>(::testing::AddGlobalTestEnvironment(new QtEnvironment));

}  // namespace

QApplication& App() { return kEnvironment->app(); }

}  // namespace dialogtest
