// The questions the windows put to the user: the folder browser, the open and save file
// dialogs and the message boxes. The windows ask through this interface so that tests can
// answer in place of a user; the program uses the Qt implementation.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace kartolin::ui {

inline constexpr const char* kProgramTitle = "Kartolin";

struct SavedFile {
    QString path;
    int type = 0;  // position of the chosen entry in the type list, from 0
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The folder browser, starting at `start`; nullopt when the user cancels.
    virtual std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title, const QString& start) = 0;
    // An Open dialog in `directory` with a type list ("Description (*.ext)" entries).
    virtual std::optional<QString> OpenFile(QWidget* owner, const QString& directory, const QStringList& types) = 0;
    // A Save dialog preset to `name` and the type at position `type`. It never asks about
    // replacing a file: the caller adds the extension first and then asks.
    virtual std::optional<SavedFile> SaveFile(QWidget* owner, const QString& directory, const QString& name,
                                              const QStringList& types, int type) = 0;
    // A message box under the program's title with the given buttons; the button pressed.
    virtual QMessageBox::StandardButton Ask(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) = 0;
    // A message box with an OK button.
    virtual void Tell(QWidget* owner, QMessageBox::Icon icon, const QString& text) = 0;
};

// The desktop's dialogs (native where the platform has them).
std::unique_ptr<UserDialogs> MakeQtDialogs();

}  // namespace kartolin::ui
