// A main window on the offscreen platform with a scripted user, a fresh settings store
// and a fixture tree; helpers to reach its controls by their names.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GuiMain.h"
#include "platform/Paths.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"
#include "tests/support/TempTree.h"
#include "tests/ui_qt/FakeDialogs.h"
#include "ui/FittedLabel.h"
#include "ui/QtText.h"
#include "ui/MainWindow.h"

using namespace kartolin;

namespace uitest {

inline const int64_t kTime = testsupport::UtcSeconds(2021, 3, 4, 5, 6, 7);

// A platform that has search windows (as Windows has), none of them open.
class NoSearchWindowOpen final : public listing::FindWindowSource {
public:
    std::vector<listing::FindWindow> ListWindows() override { return {}; }
    int32_t RowCount(int64_t) override { return 0; }
    std::string ReadCell(int64_t, int32_t, int32_t) override { return {}; }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ignored;
        std::filesystem::remove(StorePath(), ignored);
    }
    void TearDown() override {
        if (window) window->hide();
        window.reset();
    }

    static std::string StorePath() { return platform::SettingsStorePath(settings::kStoreApplication); }

    // Values in the settings store before the window loads.
    static void Store(std::initializer_list<std::pair<const char*, std::string>> values) {
        settings::SettingsStore store(StorePath());
        (void)store.Load();
        for (const auto& [key, value] : values) store.Set(settings::kStoreSection, key, value);
        ASSERT_TRUE(store.Save());
    }

    // Creates and loads the window for a command line, then shows it.
    ui::MainWindow& Open(const app::CommandLine& line = {}) {
        ui::MainWindowServices services = this->services;
        services.dialogs = &dialogs;
        if (!services.printerInstalled) services.printerInstalled = [] { return false; };
        if (!services.defaultPrinter) services.defaultPrinter = [] { return std::optional<std::string>(); };
        window = std::make_unique<ui::MainWindow>(std::move(services));
        loadStatus = window->Load(app::WindowCommandLine(line));
        if (!loadStatus) {
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        return *window;
    }

    template <class T = QWidget>
    T* Child(const char* name) const {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Text(const char* name) const {
        if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name))) return button->text();
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // A style the start does not keep: normalising the start directory ends styles 5 and 6.
    void SetStyle(int32_t style) {
        window->settings().Format = static_cast<settings::ListingFormat>(style);
        window->MakeFormatLabel();
        window->MakePathLabel();
    }
    void Click(const char* name) { QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton); }

    testsupport::TempTree tree;
    FakeDialogs dialogs;
    ui::MainWindowServices services;
    std::unique_ptr<ui::MainWindow> window;
    std::optional<int> loadStatus;
};

inline std::string Str(const QString& text) { return text.toStdString(); }

}  // namespace uitest
