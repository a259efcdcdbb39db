/*
 * Puts the windows' questions to the user with Qt's standard dialogs and hands back plain values.
 * The implementation sits in an unnamed namespace and is reached through the factory at the end,
 * so callers depend on the interface alone. It keeps no state: a call runs its dialog modally and
 * returns once the user has answered. An empty path, which is how Qt reports a cancelled file
 * dialog, becomes nullopt.
 */
#include "ui/UserDialogs.h"

#include <QFileDialog>

namespace kartolin::ui {

namespace {

class QtDialogs final : public UserDialogs {
public:
    std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title, const QString& start) override {
        const QString folder = QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
        if (folder.isEmpty()) return std::nullopt;
        return folder;
    }

    std::optional<QString> OpenFile(QWidget* owner, const QString& directory, const QStringList& types) override {
        const QString file =
            QFileDialog::getOpenFileName(owner, QString(), directory, types.join(QStringLiteral(";;")));
        if (file.isEmpty()) return std::nullopt;
        return file;
    }

    std::optional<SavedFile> SaveFile(QWidget* owner, const QString& directory, const QString& name,
                                      const QStringList& types, int type) override {
        // A position outside the list, such as 2 with two entries, leaves this empty, so no entry
        // is preselected by name; Qt overwrites it with the entry the user ends on.
        QString selected = type >= 0 && type < types.size() ? types.at(type) : QString();
        const QString start = name.isEmpty() ? directory : QDir(directory).filePath(name);
        const QString file = QFileDialog::getSaveFileName(owner, QString(), start, types.join(QStringLiteral(";;")),
                                                          &selected, QFileDialog::DontConfirmOverwrite);
        if (file.isEmpty()) return std::nullopt;
        // Looked up by text, so of two equal entries the first position is reported; an unknown
        // text gives -1, which becomes 0.
        const qsizetype position = types.indexOf(selected);
        return SavedFile{file, position < 0 ? 0 : static_cast<int>(position)};
    }

    QMessageBox::StandardButton Ask(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override {
        QMessageBox box(icon, QString::fromLatin1(kProgramTitle), text, buttons, owner);
        box.setDefaultButton(defaultButton);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    void Tell(QWidget* owner, QMessageBox::Icon icon, const QString& text) override {
        QMessageBox box(icon, QString::fromLatin1(kProgramTitle), text, QMessageBox::Ok, owner);
        box.exec();
    }
};

}  // namespace

std::unique_ptr<UserDialogs> MakeQtDialogs() { return std::make_unique<QtDialogs>(); }

}  // namespace kartolin::ui
