// A listing run started from the main window. The run executes on a worker thread while
// the progress dialog, on the GUI thread, shows its progress and keeps Cancel alive.
// Progress reaches the dialog through queued calls; what the run must ask or tell the
// user (no search window is open, the choice of a search window) is asked on the GUI thread while the
// worker waits. When the worker ends, the progress dialog is closed and finished() is
// emitted on the GUI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "listing/Writer.h"
#include "platform/Locale.h"
#include "run/Driver.h"
#include "listing/RunContext.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "ui/UserDialogs.h"
#include "lang/MessageTable.h"
#include "listing/FindWindows.h"

class QWidget;

namespace kartolin::ui {
class ProgressDialog;
}

namespace kartolin::ui {

// Makes the writer of ctx.run.OutputKind. For the file kinds ctx.sink is set already.
using WriterFactory = std::function<std::unique_ptr<listing::Writer>(listing::RunContext&)>;

// The program's writers: the printer's (kOutputPrinter) and the PDF file's (kOutputPdf)
// from the printing code, the file writers for the other kinds.
std::unique_ptr<listing::Writer> MakeWriter(listing::RunContext& ctx);

struct RunRequest {
    settings::Settings settings;  // the run's own copy: the window may not change it meanwhile
    settings::RunState& run;      // OutputKind and OutputFileName set; Cancel sets CancelRequested
    const lang::MessageTable& messages;
    const platform::LocaleFormats& locale;
    listing::FindWindowSource* findWindows = nullptr;  // the platform's when null
    WriterFactory makeWriter;                          // MakeWriter when empty
    bool privateFile = false;  // the output lies in the private directory: a symlink there is refused
};

class ListingRun final : public QObject {
    Q_OBJECT

public:
    ListingRun(RunRequest request, ui::UserDialogs& dialogs);
    ~ListingRun() override;  // waits for the worker

    // Shows the progress dialog over `owner` and starts the worker.
    void Start(QWidget* owner);
    ui::ProgressDialog* progressDialog() const { return progress_.get(); }

signals:
    // outcome: a run::RunOutcome; error: why a failed run failed.
    void finished(int outcome, const QString& error);

private:
    class Relay;

    run::RunResult Work();                  // the worker thread
    void Finish(const run::RunResult& result);  // the GUI thread
    QWidget* MessageOwner() const;

    RunRequest request_;
    ui::UserDialogs& dialogs_;
    std::unique_ptr<ui::ProgressDialog> progress_;
    std::unique_ptr<Relay> relay_;
    QPointer<QWidget> owner_;
    bool closing_ = false;               // GUI thread only
    std::atomic<bool> workerDone_{false};
    std::jthread worker_;
};

}  // namespace kartolin::ui
