// A user who answers the window's dialogs from a script, and what the window asked.
// A dialog with no answer left is a test failure and is answered as cancelled.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/UserDialogs.h"

using namespace kartolin;

namespace uitest {

// Stands in for the user dialogs: a call is first recorded, then answered from the front of the
// queue for its kind. Tests fill the queues before the window asks and read the recorded calls
// afterwards. An empty queue and a queued nullopt differ: the first is a test failure, the second
// a user who cancels. Tell needs no answer and is only recorded.
class FakeDialogs final : public ui::UserDialogs {
public:
    struct Question {
        QMessageBox::Icon icon;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };
    struct SaveCall {
        QString directory;
        QString name;
        QStringList types;
        int type;
    };

    // Answers are used in the order they were pushed, and each is removed when given, so an empty
    // queue afterwards shows that the dialogs were asked for.
    std::deque<std::optional<QString>> folders;
    std::deque<std::optional<QString>> openFiles;
    std::deque<std::optional<ui::SavedFile>> saves;
    std::deque<QMessageBox::StandardButton> answers;

    std::vector<QString> browseStarts;
    std::vector<QStringList> openTypes;
    std::vector<SaveCall> saveCalls;
    std::vector<Question> questions;
    std::vector<Question> messages;  // Tell
    std::function<void()> onAsk;     // runs before an answer is given

    std::optional<QString> BrowseForFolder(QWidget*, const QString&, const QString& start) override {
        browseStarts.push_back(start);
        return Take(folders, "folder browser");
    }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QStringList& types) override {
        openTypes.push_back(types);
        return Take(openFiles, "Open dialog");
    }
    std::optional<ui::SavedFile> SaveFile(QWidget*, const QString& directory, const QString& name,
                                          const QStringList& types, int type) override {
        saveCalls.push_back({directory, name, types, type});
        return Take(saves, "Save dialog");
    }
    QMessageBox::StandardButton Ask(QWidget*, QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override {
        questions.push_back({icon, text, buttons, defaultButton});
        // Runs before the queue is checked, so the callback can look at the window while the
        // question is open or even push the answer to it.
        if (onAsk) onAsk();
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            // The failure does not stop the test, so the caller still needs an answer; No is
            // returned whichever buttons were offered.
            return QMessageBox::No;
        }
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Tell(QWidget*, QMessageBox::Icon icon, const QString& text) override {
        // Stored as a Question with Ok as the only button, so messages and questions can be
        // checked alike.
        messages.push_back({icon, text, QMessageBox::Ok, QMessageBox::Ok});
    }

private:
    template <class T>
    static T Take(std::deque<T>& queue, const char* what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            // T is an optional in the three calls here, so T{} is nullopt, the same as a cancelled
            // dialog.
            return T{};
        }
        // The answer is moved out first because pop_front destroys the element.
        T answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }
};

}  // namespace uitest
