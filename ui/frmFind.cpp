/*
 * Settles which of several find windows to list and returns its position in the caller's vector.
 * Choose is the entry point: it answers by itself for no window or one, and otherwise builds the
 * dialog, fills it through Initialize and runs it. The position travels in the list item's data
 * and reaches choice_ on OK, so Choose reads it after acceptance.
 */
#include "ui/frmFind.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/QtText.h"

namespace kartolin::ui {

frmFind::frmFind(const lang::MessageTable& messages, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Kartolin - Select Find window"));

    Label1 = new QLabel(ToQt(messages[136]), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lstFind = new QListWidget(this);
    lstFind->setObjectName(QStringLiteral("lstFind"));
    Label1->setBuddy(lstFind);
    cmdOK = new QPushButton(ToQt(messages[13]), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(ToQt(messages[42]), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lstFind, 1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmFind::cmdOK_Click);
    // The signal's item argument is dropped; the double-click has already made that item the
    // current one.
    connect(lstFind, &QListWidget::itemDoubleClicked, this, &frmFind::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFind::Initialize(const std::vector<listing::FindWindow>& windows) {
    lstFind->clear();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        auto* item = new QListWidgetItem(ToQt(windows[i].title), lstFind);
        // Carries the position itself, so windows with equal titles stay distinct.
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(i));
    }
    // Preselects the first row, so that Enter works at once.
    if (lstFind->count() > 0) lstFind->setCurrentRow(0);
}

void frmFind::cmdOK_Click() {
    const QListWidgetItem* item = lstFind->currentItem();
    // An item can be current without being selected; OK then leaves the dialog open.
    if (!item || !item->isSelected()) return;
    choice_ = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
    accept();
}

std::optional<std::size_t> frmFind::Choose(QWidget* owner, const lang::MessageTable& messages,
                                           const std::vector<listing::FindWindow>& windows) {
    if (windows.empty()) return std::nullopt;
    if (windows.size() == 1) return 0;
    frmFind dialog(messages, owner);
    dialog.Initialize(windows);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

}  // namespace kartolin::ui
