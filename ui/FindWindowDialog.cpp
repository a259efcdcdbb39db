/*
 * Lets the user pick one of several search windows and hands back its position in the given
 * vector. Choose settles an empty or one-element vector without a dialog; otherwise it builds one,
 * fills it through Initialize and runs it modally. OK and a double-click both end in
 * chooseSelected, which stores the position before it accepts, so Choose finds it in choice()
 * after exec returns.
 */
#include "ui/FindWindowDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/QtText.h"
#include "ui/widgets/KeyboardOrder.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

FindWindowDialog::FindWindowDialog(const lang::MessageTable& messages, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Kartolin - Select Find window"));

    promptLabel_ = new QLabel(ToQt(messages[Msg::SelectFindWindow]), this);
    promptLabel_->setObjectName(QStringLiteral("Label1"));
    windowList_ = new QListWidget(this);
    windowList_->setObjectName(QStringLiteral("lstFind"));
    promptLabel_->setBuddy(windowList_);
    okButton_ = new QPushButton(ToQt(messages[Msg::OkButton]), this);
    okButton_->setObjectName(QStringLiteral("cmdOK"));
    cancelButton_ = new QPushButton(ToQt(messages[Msg::CancelButton]), this);
    cancelButton_->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel_);
    layout->addWidget(windowList_, 1);
    layout->addLayout(buttons);

    connect(okButton_, &QPushButton::clicked, this, &FindWindowDialog::chooseSelected);
    connect(windowList_, &QListWidget::itemDoubleClicked, this, &FindWindowDialog::chooseSelected);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    MakeOkTheDefault(*this, *okButton_);
    windowList_->setFocus();
}

void FindWindowDialog::Initialize(const std::vector<listing::FindWindow>& windows) {
    windowList_->clear();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        auto* item = new QListWidgetItem(ToQt(windows[i].title), windowList_);
        // The position travels with the item, so the title is never looked up again and two
        // entries titled alike still give different answers.
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(i));
    }
    if (windowList_->count() > 0) windowList_->setCurrentRow(0);
}

void FindWindowDialog::chooseSelected() {
    const QListWidgetItem* item = windowList_->currentItem();
    // In Qt an item can be current without being selected; with nothing selected the dialog stays
    // open and choice_ keeps its value.
    if (!item || !item->isSelected()) return;
    choice_ = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
    accept();
}

std::optional<std::size_t> FindWindowDialog::Choose(QWidget* owner, const lang::MessageTable& messages,
                                                    const std::vector<listing::FindWindow>& windows) {
    if (windows.empty()) return std::nullopt;
    // This is an optional that holds position 0, distinct from the empty one returned for no
    // windows or a cancel.
    if (windows.size() == 1) return 0;
    FindWindowDialog dialog(messages, owner);
    dialog.Initialize(windows);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

}  // namespace kartolin::ui
