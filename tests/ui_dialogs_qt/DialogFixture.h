// The world of a dialog under test: settings with a real store in a temporary folder, the
// English messages, a fixed number format, message boxes and file choosers answered by
// the test, and a help counter. Dialogs are shown without exec(), so that the test drives them and reads their
// result; modal dialogs they open themselves are answered from a timer.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/RunState.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestLocale.h"
#include "lang/Messages.h"
#include "tests/ui_qt/FakeDialogs.h"
#include "ui/widgets/DialogContext.h"

using namespace kartolin;

namespace dialogtest {

inline const std::string kResources = KARTOLIN_SOURCE_DIR "/resources";

// The one QApplication of the test program, made before the first test and destroyed
// after the last (QtEnvironment.cpp), while Qt's own globals still exist.
QApplication& App();

class DialogTest : public ::testing::Test {
protected:
    DialogTest() : store(tree.Path("config/Kartolin 3.0.ini")), storage(settings, run, store, {}, locale) {
        App();
        settings::Settings english;
        messages = lang::LoadMessages(english, kResources).messages;
    }

    ui::DialogContext& Context() {
        if (!ctx) {
            ctx = std::make_unique<ui::DialogContext>(
                ui::DialogContext{settings, storage, store, messages, locale, dialogs, [this] { ++helpCalls; }});
        }
        return *ctx;
    }

    // The store as the next start of the program reads it from disk.
    std::optional<std::string> Stored(std::string_view key) const {
        settings::SettingsStore disk(store.path());
        if (!disk.Load().ok()) return std::nullopt;
        return disk.Get(settings::kStoreSection, key);
    }
    bool StoreWritten() const { return !testsupport::ReadFile(store.path()).empty(); }

    // The control of the dialog with that objectName; fails the test when there is none.
    template <class T>
    static T* Control(QWidget& dialog, const char* name) {
        T* control = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void ClickOK(QWidget& dialog) { Control<QPushButton>(dialog, "cmdOK")->click(); }

    testsupport::TempTree tree;
    settings::Settings settings;
    settings::RunState run;
    platform::LocaleFormats locale = testsupport::CLocale();
    settings::SettingsStore store;
    settings::SettingsStorage storage;
    lang::MessageTable messages;
    uitest::FakeDialogs dialogs;  // a message or question nobody expected fails the test
    int helpCalls = 0;
    std::unique_ptr<ui::DialogContext> ctx;
};

// Runs `answer` on the modal dialog that the next call opens, once it is shown.
inline void WhenModalOpens(std::function<void(QDialog&)> answer) {
    auto* timer = new QTimer(&App());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    timer->start();
}

}  // namespace dialogtest
