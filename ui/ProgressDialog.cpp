/*
 * Shows how far a run has come and lets the user ask to stop it. Two values feed the bar, the
 * reported percentage and a timer-driven animation, and UpdateBar displays the larger one. Cancel,
 * Escape and the close box all end in askToCancel, which only raises the shared cancelRequested_
 * flag; the dialog does not close itself. That flag, the message table and the UserDialogs object
 * are references and must outlive the dialog.
 */
#include "ui/ProgressDialog.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ui/FittedLabel.h"
#include "ui/QtText.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {
constexpr int kTimerMilliseconds = 1000;
constexpr int kLabelCharacters = 48;  // the label's width in average characters
}  // namespace

ProgressDialog::ProgressDialog(const lang::MessageTable& messages, UserDialogs& dialogs,
                               std::atomic<bool>& cancelRequested, QWidget* parent)
    : QDialog(parent), messages_(messages), dialogs_(dialogs), cancelRequested_(cancelRequested) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Kartolin - Printing"));

    pathLabel_ = new FittedLabel(this);
    pathLabel_->setObjectName(QStringLiteral("lblProgress"));
    pathLabel_->setMinimumWidth(fontMetrics().averageCharWidth() * kLabelCharacters);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
    cancelButton_->setAutoDefault(false);  // Enter does not end a run; Escape asks like Cancel
    cancelButton_->setFocus();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pathLabel_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    // The layout keeps the dialog at its preferred size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    pathLabel_->SetContent(ToQt(messages_[Msg::Scanning]), FittedLabel::Fit::Whole);
    cancelButton_->setText(ToQt(messages_[Msg::CancelButton]));
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressDialog::askToCancel);
    animationTimer_.setObjectName(QStringLiteral("Timer1"));
    animationTimer_.setInterval(kTimerMilliseconds);
    connect(&animationTimer_, &QTimer::timeout, this, &ProgressDialog::advanceAnimation);
    animationTimer_.start();
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::ShowDone(listing::Share done) {
    // A report lower than an earlier one leaves the target where it was.
    progressTarget_ = std::max(progressTarget_, listing::Percent(done));
    UpdateBar();
}

void ProgressDialog::ShowPath(const QString& path) { pathLabel_->SetContent(path, FittedLabel::Fit::Path); }

int ProgressDialog::barValue() const { return bar_->value(); }

void ProgressDialog::advanceAnimation() {
    animationValue_ += animationStep_;
    // Each tick adds 0.05 less than the one before: the value goes 1, 1.95, 2.85 and reaches about
    // 10.5 after 20 ticks.
    animationStep_ -= 0.05f;
    // Once the reported percentage is ahead, the animation is no longer needed: with a target of
    // 3, the third tick at 2.85 stops the timer.
    if (animationValue_ < static_cast<float>(progressTarget_)) animationTimer_.stop();
    UpdateBar();
}

void ProgressDialog::UpdateBar() {
    const float shown = std::max(animationValue_, static_cast<float>(progressTarget_));
    // A value outside the bar's range is refused and the bar keeps its value.
    if (shown < 0 || shown > 100) return;
    // Rounded to the nearest whole percent, so 2.85 shows as 3.
    bar_->setValue(static_cast<int>(std::lround(shown)));
}

void ProgressDialog::askToCancel() {
    // Another Escape or click that arrives while the question is open must not open a second one.
    if (asking_) return;
    asking_ = true;
    const QMessageBox::StandardButton answer =
        dialogs_.Ask(this, QMessageBox::Question, ToQt(messages_[Msg::CancelListingQuestion]),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) cancelRequested_.store(true);
    // Cleared before the signal, so a slot that checks asking() sees the question as closed. The
    // signal follows either answer.
    asking_ = false;
    emit questionAnswered();
}

// QDialog::reject is deliberately not called, so Escape or the close box leaves the dialog open,
// even after Yes.
void ProgressDialog::reject() { askToCancel(); }

}  // namespace kartolin::ui
