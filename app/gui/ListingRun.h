// A listing run started from the main window. The run executes on a worker thread while
// the progress dialog, on the GUI thread, shows its progress and keeps Cancel alive.
// Progress reaches the dialog through queued calls; what the run must ask or tell the
// user (message 138, the choice of a search window) is asked on the GUI thread while the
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

#include "output/Writer.h"
#include "platform/Locale.h"
#include "scan/Driver.h"
#include "scan/RunContext.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "ui/UserDialogs.h"
#include "ui/lang/MessageTable.h"

class QWidget;

namespace mdlFind {
class FindWindowSource;
}

namespace mdlUi {
class frmProgress;
}

namespace mdlGui {

// Makes the writer of ctx.run.OutputKind. For the file kinds ctx.sink is set already.
using WriterFactory = std::function<std::unique_ptr<mdlPrint::Writer>(mdlScan::RunContext&)>;

// The program's writers: the printer's (kOutputPrinter) and the PDF file's (kOutputPdf)
// from the printing code, the file writers for the other kinds.
std::unique_ptr<mdlPrint::Writer> MakeWriter(mdlScan::RunContext& ctx);

struct RunRequest {
    mdlVars::Settings settings;  // the run's own copy: the window may not change it meanwhile
    mdlVars::RunState& run;      // OutputKind and OutputFileName set; Cancel sets CancelRequested
    const mdlVars::MessageTable& messages;
    const platform::LocaleFormats& locale;
    mdlFind::FindWindowSource* findWindows = nullptr;  // the platform's when null
    WriterFactory makeWriter;                          // MakeWriter when empty
    bool privateFile = false;  // the output lies in the private directory: a symlink there is refused
};

class ListingRun final : public QObject {
    Q_OBJECT

public:
    ListingRun(RunRequest request, mdlUi::UserDialogs& dialogs);
    ~ListingRun() override;  // waits for the worker

    // Shows the progress dialog over `owner` and starts the worker.
    void Start(QWidget* owner);
    mdlUi::frmProgress* progressDialog() const { return progress_.get(); }

signals:
    // outcome: a mdlScan::RunOutcome; error: why a failed run failed.
    void finished(int outcome, const QString& error);

private:
    class Relay;

    mdlScan::RunResult Work();                  // the worker thread
    void Finish(const mdlScan::RunResult& result);  // the GUI thread
    QWidget* MessageOwner() const;

    RunRequest request_;
    mdlUi::UserDialogs& dialogs_;
    std::unique_ptr<mdlUi::frmProgress> progress_;
    std::unique_ptr<Relay> relay_;
    QPointer<QWidget> owner_;
    bool closing_ = false;               // GUI thread only
    std::atomic<bool> workerDone_{false};
    std::jthread worker_;
};

}  // namespace mdlGui
