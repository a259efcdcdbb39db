#include "ui/ListingRun.h"

#include <QMetaObject>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>

#include "findimport/FindWindowSource.h"
#include "lang/ErrorText.h"
#include "lang/Msg.h"
#include "listing/OutputSink.h"
#include "listing/Progress.h"
#include "output/WriterFactory.h"
#include "platform/Files.h"
#include "printer/qt/PrinterOutput.h"
#include "run/Dispatcher.h"
#include "ui/FindWindowDialog.h"
#include "ui/ProgressDialog.h"
#include "ui/QtText.h"

namespace kartolin::ui {

using lang::Msg;

// The worker's progress, handed to the dialog on the GUI thread. Only the latest path and
// the sum of the finished shares matter, so the reports are coalesced: at most one call
// waits in the GUI thread's queue at any time, and it shows what is current when it runs.
class ListingRun::Relay final : public listing::ProgressSink {
public:
    explicit Relay(ui::ProgressDialog* dialog) : dialog_(dialog), state_(std::make_shared<State>()) {}

    void ShowPath(std::string_view path) override {
        std::unique_lock lock(state_->mutex);
        state_->path.assign(path);
        state_->pathChanged = true;
        Post(lock);
    }

    void SetProgress(listing::Share share) override {
        std::unique_lock lock(state_->mutex);
        state_->done = listing::AddShare(state_->done, share);
        Post(lock);
    }

private:
    struct State {
        std::mutex mutex;
        std::string path;
        bool pathChanged = false;
        listing::Share done = 0;
        bool posted = false;
    };

    void Post(std::unique_lock<std::mutex>& lock) {
        if (std::exchange(state_->posted, true)) return;
        lock.unlock();
        QMetaObject::invokeMethod(
            dialog_,
            [dialog = dialog_, state = state_] {
                std::optional<std::string> path;
                listing::Share done = 0;
                {
                    std::lock_guard guard(state->mutex);
                    if (std::exchange(state->pathChanged, false)) path = state->path;
                    done = state->done;
                    state->posted = false;
                }
                if (path) dialog->ShowPath(ui::ToQt(*path));
                dialog->ShowDone(done);
            },
            Qt::QueuedConnection);
    }

    ui::ProgressDialog* dialog_;
    std::shared_ptr<State> state_;
};

std::unique_ptr<listing::Writer> MakeWriter(listing::RunContext& ctx) {
    const int32_t kind = ctx.run.OutputKind;
    if (kind == settings::kOutputPrinter || kind == settings::kOutputPdf) {
        return printer::qt::MakePrinterWriter(ctx);
    }
    return output::MakeFileWriter(ctx);
}

ListingRun::ListingRun(RunRequest request, ui::UserDialogs& dialogs)
    : request_(std::move(request)), dialogs_(dialogs) {}

ListingRun::~ListingRun() {
    if (!worker_.joinable()) return;
    // Ended while the worker runs (the program is quitting): stop the run, answer no
    // question more, and wait. Calls the worker has queued for this object are dropped
    // with it.
    request_.run.CancelRequested.store(true);
    {
        std::lock_guard lock(answerMutex_);
        ending_ = true;
    }
    answered_.notify_all();
    worker_.join();
}

void ListingRun::Start(QWidget* owner) {
    owner_ = owner;
    // A window of its own: the main window is disabled during the run, and a child
    // window would be disabled with it.
    progress_ = std::make_unique<ui::ProgressDialog>(request_.messages, dialogs_, request_.run.CancelRequested);
    relay_ = std::make_unique<Relay>(progress_.get());
    if (owner) {
        progress_->adjustSize();
        progress_->move(owner->frameGeometry().center() - progress_->rect().center());
    }
    progress_->show();
    worker_ = std::thread([this] {
        const run::RunResult result = Work();
        QMetaObject::invokeMethod(
            this, [this, result] { Finish(result); }, Qt::QueuedConnection);
    });
}

QWidget* ListingRun::MessageOwner() const {
    if (progress_) return progress_.get();
    return owner_.data();
}

template <class T>
T ListingRun::AskOnGuiThread(std::function<T()> ask, T ending) {
    struct Pending {
        std::optional<T> answer;
    };
    auto pending = std::make_shared<Pending>();
    QMetaObject::invokeMethod(
        this,
        [this, pending, ask = std::move(ask)] {
            T answer = ask();
            {
                std::lock_guard lock(answerMutex_);
                pending->answer = std::move(answer);
            }
            answered_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(answerMutex_);
    answered_.wait(lock, [&] { return pending->answer.has_value() || ending_; });
    return pending->answer ? std::move(*pending->answer) : std::move(ending);
}

run::RunResult ListingRun::Work() {
    settings::RunState& run = request_.run;
    // Listings print captions such as "&Name" as column headings: without the access keys.
    const lang::MessageTable listingTexts = lang::ListingTexts(request_.messages);
    listing::RunContext ctx{request_.settings, run, listingTexts, request_.locale};
    ctx.progress = relay_.get();
    ctx.findWindows = request_.findWindows;
    ctx.showMessage = [this](std::string_view text) {
        const QString message = ui::MessageText(text);
        AskOnGuiThread<bool>(
            [this, message] {
                dialogs_.Tell(MessageOwner(), QMessageBox::Warning, message);
                return true;
            },
            false);
    };
    ctx.chooseFindWindow = [this](const std::vector<listing::FindWindow>& windows) {
        return AskOnGuiThread<std::optional<std::size_t>>(
            [this, &windows] { return ui::FindWindowDialog::Choose(MessageOwner(), request_.messages, windows); },
            std::nullopt);
    };

    const bool printed = run.OutputKind == settings::kOutputPrinter || run.OutputKind == settings::kOutputPdf;
    std::unique_ptr<listing::FileSink> sink;
    if (!printed) {
        // A listing file replaces the old one only when it is complete; the screen's
        // temporary file in the private folder is created in place.
        kartolin::Result<platform::OutputFile> file = request_.privateFile
                                                          ? platform::OutputFile::Create(run.OutputFileName, true)
                                                          : platform::OutputFile::Replace(run.OutputFileName);
        if (!file) return {run::RunOutcome::Failed, file.error()};
        sink = std::make_unique<listing::FileSink>(std::move(file).value());
        ctx.sink = sink.get();
    }
    std::unique_ptr<listing::Writer> writer = request_.makeWriter ? request_.makeWriter(ctx) : MakeWriter(ctx);
    if (!writer) {
        return {run::RunOutcome::Failed, kartolin::Error{request_.messages[Msg::OutputTypeNotWritable]}};
    }

    run::Dispatcher dispatcher(ctx, std::move(writer));
    run::RunResult result = run::RunListing(ctx, dispatcher);
    // A failed run leaves the old file. The writer closes the file at the end; a close
    // still outstanding happens here and its error counts.
    if (result.outcome == run::RunOutcome::Failed && sink) sink->Discard();
    const kartolin::Status closed = sink ? sink->Commit() : kartolin::Status{};
    if (result.outcome == run::RunOutcome::Completed && !closed) {
        result = {run::RunOutcome::Failed, closed};
    }
    return result;
}

void ListingRun::Finish(const run::RunResult& result) {
    if (worker_.joinable()) worker_.join();
    if (progress_ && progress_->asking()) {
        // The Cancel question is still open: the run ends when it is answered.
        connect(
            progress_.get(), &ui::ProgressDialog::questionAnswered, this, [this, result] { Finish(result); },
            Qt::SingleShotConnection);
        return;
    }
    if (progress_) progress_->hide();
    QString error;
    if (result.outcome == run::RunOutcome::Failed) {
        error = result.status.ok() ? ui::ToQt(request_.messages[Msg::ListingNotWritten])
                                   : ui::ToQt(lang::ErrorText(result.status.error(), request_.messages));
    }
    emit finished(static_cast<int>(result.outcome), error);
}

}  // namespace kartolin::ui
