// A listing run started from the main window. The run executes on a worker thread while
// the progress dialog, on the GUI thread, shows its progress and keeps Cancel alive.
// Progress reaches the dialog through queued calls, coalesced so that at most one waits
// in the GUI thread's queue; what the run must ask or tell the user (a message, the
// choice of a search window) is asked on the GUI thread while the worker waits for the
// answer. When the worker ends, the progress dialog is closed and finished() is emitted
// on the GUI thread.
//
// The run stops one way: RunState::CancelRequested, which the Cancel button sets and the
// walk tests. Ending the object early (the program quits) sets it too, releases a worker
// that waits for an answer, and joins the worker.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "lang/MessageTable.h"
#include "listing/FindWindows.h"
#include "listing/RunContext.h"
#include "listing/Writer.h"
#include "platform/Locale.h"
#include "run/Driver.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "ui/UserDialogs.h"

class QWidget;

namespace kartolin::ui {

class ProgressDialog;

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
    ~ListingRun() override;  // cancels a run still going and waits for the worker

    // Shows the progress dialog over `owner` and starts the worker.
    void Start(QWidget* owner);
    ui::ProgressDialog* progressDialog() const { return progress_.get(); }

signals:
    // outcome: a run::RunOutcome; error: why a failed run failed.
    void finished(int outcome, const QString& error);

private:
    class Relay;

    run::RunResult Work();                      // the worker thread
    void Finish(const run::RunResult& result);  // the GUI thread
    QWidget* MessageOwner() const;
    // Runs `ask` on the GUI thread and waits for it: its answer, or `ending` when this
    // object is being destroyed meanwhile. Worker thread only.
    template <class T>
    T AskOnGuiThread(std::function<T()> ask, T ending);

    RunRequest request_;
    ui::UserDialogs& dialogs_;
    std::unique_ptr<ui::ProgressDialog> progress_;
    std::unique_ptr<Relay> relay_;
    QPointer<QWidget> owner_;

    std::mutex answerMutex_;
    std::condition_variable answered_;
    bool ending_ = false;  // under answerMutex_: the destructor has begun
    std::thread worker_;
};

}  // namespace kartolin::ui
