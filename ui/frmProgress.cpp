/*
 * Shows the progress of a print run and lets the user ask to cancel it. The bar follows the larger
 * of two values: the target, which SetProgress raises by reported amounts, and an estimate that a
 * timer moves on by itself. Cancelling only sets a shared flag after a confirmed question; the
 * dialog does not close itself.
 */
#include "ui/frmProgress.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ui/FittedLabel.h"
#include "ui/QtText.h"

namespace kartolin::ui {

namespace {
constexpr int kTimerMilliseconds = 1000;
constexpr int kLabelCharacters = 48;  // the label's width in average characters
}  // namespace

frmProgress::frmProgress(const lang::MessageTable& messages, UserDialogs& dialogs,
                         std::atomic<bool>& cancelRequested, QWidget* parent)
    : QDialog(parent), messages_(messages), dialogs_(dialogs), cancelRequested_(cancelRequested) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Kartolin - Printing"));

    lblProgress = new FittedLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setMinimumWidth(fontMetrics().averageCharWidth() * kLabelCharacters);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    // Ties the dialog's size to its layout, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Form_Load
    lblProgress->SetContent(ToQt(messages_[111]), FittedLabel::Fit::Whole);
    cmdCancel->setText(ToQt(messages_[42]));
    connect(cmdCancel, &QPushButton::clicked, this, &frmProgress::cmdCancel_Click);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(kTimerMilliseconds);
    connect(&Timer1, &QTimer::timeout, this, &frmProgress::Timer1_Timer);
    Timer1.start();
}

frmProgress::~frmProgress() = default;

// The value is an amount to add, not a new position: 95 plus 10 is held at 100. The sum is formed
// in 64 bits, so it cannot overflow before it is clamped.
void frmProgress::SetProgress(int32_t value) {
    const int64_t sum = static_cast<int64_t>(ProgressTarget) + value;
    ProgressTarget = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, 100));
    UpdateBar();
}

void frmProgress::ShowPath(const QString& path) { lblProgress->SetContent(path, FittedLabel::Fit::Path); }

int frmProgress::barValue() const { return ProgressBar->value(); }

// Each tick adds a step that is 0.05 smaller than the last, so the estimate slows down. Once it is
// below the target the timer stops and the target leads the bar.
void frmProgress::Timer1_Timer() {
    ProgressShown += ProgressStep;
    ProgressStep -= 0.05f;
    if (ProgressShown < static_cast<float>(ProgressTarget)) Timer1.stop();
    UpdateBar();
}

void frmProgress::UpdateBar() {
    const float shown = std::max(ProgressShown, static_cast<float>(ProgressTarget));
    // A value outside the bar's range is refused and the bar keeps its value.
    if (shown < 0 || shown > 100) return;
    ProgressBar->setValue(static_cast<int>(std::lround(shown)));
}

void frmProgress::cmdCancel_Click() {
    // Ignores a second click or Escape while the question is still open.
    if (asking_) return;
    asking_ = true;
    const QMessageBox::StandardButton answer = dialogs_.Ask(
        this, QMessageBox::Question, ToQt(messages_[112]), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Set before the signal, so whoever receives questionAnswered already sees the answer in the
    // flag.
    if (answer == QMessageBox::Yes) cancelRequested_.store(true);
    asking_ = false;
    emit questionAnswered();
}

// Escape and the window's close button arrive here. The base method is not called, so the dialog
// stays open and asks instead.
void frmProgress::reject() { cmdCancel_Click(); }

}  // namespace kartolin::ui
