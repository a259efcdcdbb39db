// The progress dialog of a run ("Kartolin - Printing"): the directory being scanned, the
// bar, and Cancel, which asks before it sets CancelRequested. Because the first directories
// of a large tree may take long before any share is reported, a timer moves the bar by
// itself at the start, ever more slowly, until the reported progress overtakes it.
//
// The dialog lives on the GUI thread; the run's worker thread reaches it through
// queued calls (see ui/ListingRun).
#pragma once

#include <QDialog>
#include <QTimer>

#include <atomic>
#include <cstdint>

#include "lang/MessageTable.h"
#include "listing/Progress.h"
#include "ui/UserDialogs.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kartolin::ui {

class FittedLabel;

class ProgressDialog final : public QDialog {
    Q_OBJECT

public:
    ProgressDialog(const lang::MessageTable& messages, UserDialogs& dialogs, std::atomic<bool>& cancelRequested,
                   QWidget* parent = nullptr);
    ~ProgressDialog() override;

    // The part of the run done so far (listing/Progress.h); the bar shows it in whole
    // percent and never goes back.
    void ShowDone(listing::Share done);
    // The directory being scanned, shortened to the label in the dialog's font.
    void ShowPath(const QString& path);

    // True while the Cancel question is open.
    bool asking() const { return asking_; }
    int barValue() const;
    bool timerActive() const { return animationTimer_.isActive(); }

public slots:
    // One tick of the start animation (the timer's; tests call it directly).
    void advanceAnimation();

signals:
    // The Cancel question was answered.
    void questionAnswered();

protected:
    void reject() override;  // Escape and the close box ask like Cancel

private slots:
    void askToCancel();

private:
    void UpdateBar();

    const lang::MessageTable& messages_;
    UserDialogs& dialogs_;
    std::atomic<bool>& cancelRequested_;

    FittedLabel* pathLabel_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QTimer animationTimer_;

    int progressTarget_ = 0;  // percent done
    float animationValue_ = 0;
    float animationStep_ = 1.0f;
    bool asking_ = false;
};

}  // namespace kartolin::ui
