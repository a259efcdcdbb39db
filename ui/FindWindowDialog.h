// The choice of a search window for listing style 5 ("Kartolin - Select Find window"):
// the open search windows by title, one of which the user picks. With exactly one window
// there is nothing to choose; with none there is nothing to list.
#pragma once

#include <QDialog>

#include <cstddef>
#include <optional>
#include <vector>

#include "findimport/FindWindowSource.h"
#include "lang/MessageTable.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kartolin::ui {

class FindWindowDialog final : public QDialog {
    Q_OBJECT

public:
    FindWindowDialog(const lang::MessageTable& messages, QWidget* parent = nullptr);

    // Fills the list with the windows' titles (two windows of the same title are two
    // entries) and selects the first.
    void Initialize(const std::vector<listing::FindWindow>& windows);
    // The chosen window's position in the list given to Initialize; nullopt until OK.
    std::optional<std::size_t> choice() const { return choice_; }

    // Asks the user to choose among `windows`: the first without asking when there is
    // only one, nullopt when there is none or the user cancels.
    static std::optional<std::size_t> Choose(QWidget* owner, const lang::MessageTable& messages,
                                             const std::vector<listing::FindWindow>& windows);

private slots:
    void chooseSelected();

private:
    QLabel* promptLabel_ = nullptr;
    QListWidget* windowList_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::optional<std::size_t> choice_;
};

}  // namespace kartolin::ui
