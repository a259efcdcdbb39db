// What every dialog works on: the settings with their storage, the message table, the
// user's number format, the desktop's dialogs (message boxes, file choosers) and the
// help. The owner (the main window, or a test) keeps all of them alive while a dialog is
// open.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Locale.h"
#include "platform/Result.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"
#include "ui/QtText.h"
#include "ui/UserDialogs.h"
#include "lang/MessageTable.h"

class QWidget;

namespace kartolin::ui {

struct DialogContext {
    settings::Settings& settings;
    settings::SettingsStorage& storage;  // the group saves
    settings::SettingsStore& store;      // keys a dialog keeps itself (LastTab)
    const lang::MessageTable& messages;
    const platform::LocaleFormats& locale;
    UserDialogs& dialogs;            // message boxes and file choosers
    std::function<void()> showHelp;  // F1 and the Help buttons; nothing when empty
};

// A text of the message table; one with placeholders is filled with QString::arg.
inline QString Message(const DialogContext& ctx, lang::Msg id) { return ToQt(ctx.messages[id]); }

// A whole number in the user's format with digit grouping ("2,147,483,647").
QString Grouped(const DialogContext& ctx, int64_t value);

// A caption without its access-key marks ("&&" stays a literal "&").
QString WithoutAccessKey(const QString& caption);

// Tells the user that a settings group could not be saved (the values stay in force for
// this session). Does nothing when `saved` is ok.
void ReportSaveFailure(const DialogContext& ctx, QWidget* parent, const kartolin::Status& saved);

// Shows `text` with an exclamation icon and puts the focus on `field` (selecting its
// text when it is a text box).
void RefuseInput(const DialogContext& ctx, QWidget* parent, const QString& text, QWidget* field);

}  // namespace kartolin::ui
