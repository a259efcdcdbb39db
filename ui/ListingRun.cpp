#include "output/WriterFactory.h"
#include "ui/ListingRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "findimport/FindWindowSource.h"
#include "run/Dispatcher.h"
#include "listing/OutputSink.h"
#include "platform/Files.h"
#include "printer/qt/PrinterOutput.h"
#include "listing/Progress.h"
#include "ui/QtText.h"
#include "ui/FindWindowDialog.h"
#include "ui/ProgressDialog.h"

namespace kartolin::ui {

// The worker's progress, handed to the dialog on the GUI thread. Paths come once per
// directory and only the latest one matters, so they are coalesced: at most one path
// call waits in the GUI thread's queue at any time.
class ListingRun::Relay final : public listing::ProgressSink {
public:
    explicit Relay(ui::ProgressDialog* dialog) : dialog_(dialog), state_(std::make_shared<State>()) {}

    void ShowPath(std::string_view path) override {
        bool post = false;
        {
            std::lock_guard lock(state_->mutex);
            state_->path.assign(path);
            post = !std::exchange(state_->posted, true);
        }
        if (!post) return;
        QMetaObject::invokeMethod(
            dialog_,
            [dialog = dialog_, state = state_] {
                std::string path;
                {
                    std::lock_guard lock(state->mutex);
                    path = state->path;
                    state->posted = false;
                }
                dialog->ShowPath(ui::ToQt(path));
            },
            Qt::QueuedConnection);
    }

    void SetProgress(int32_t share) override {
        QMetaObject::invokeMethod(
            dialog_, [dialog = dialog_, share] { dialog->SetProgress(share); }, Qt::QueuedConnection);
    }

private:
    struct State {
        std::mutex mutex;
        std::string path;
        bool posted = false;
    };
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
    // Ended while the worker runs (the program is quitting): cancel, answer nothing more,
    // and serve the worker's pending calls until it has stopped.
    closing_ = true;
    request_.run.CancelRequested.store(true);
    while (!workerDone_.load()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
    worker_ = std::jthread([this] {
        const run::RunResult result = Work();
        QMetaObject::invokeMethod(this, [this, result] { Finish(result); }, Qt::QueuedConnection);
        workerDone_.store(true);
    });
}

QWidget* ListingRun::MessageOwner() const {
    if (progress_) return progress_.get();
    return owner_.data();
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
        QMetaObject::invokeMethod(
            this,
            [this, message] {
                if (!closing_) dialogs_.Tell(MessageOwner(), QMessageBox::Warning, message);
            },
            Qt::BlockingQueuedConnection);
    };
    ctx.chooseFindWindow = [this](const std::vector<listing::FindWindow>& windows) {
        std::optional<std::size_t> choice;
        QMetaObject::invokeMethod(
            this,
            [&] {
                if (!closing_) choice = ui::FindWindowDialog::Choose(MessageOwner(), request_.messages, windows);
            },
            Qt::BlockingQueuedConnection);
        return choice;
    };

    const bool printed = run.OutputKind == settings::kOutputPrinter || run.OutputKind == settings::kOutputPdf;
    std::unique_ptr<listing::FileSink> sink;
    if (!printed) {
        kartolin::Result<platform::OutputFile> file =
            platform::OutputFile::Create(run.OutputFileName, request_.privateFile);
        if (!file) return {run::RunOutcome::Failed, file.error()};
        sink = std::make_unique<listing::FileSink>(std::move(file).value());
        ctx.sink = sink.get();
    }
    std::unique_ptr<listing::Writer> writer = request_.makeWriter ? request_.makeWriter(ctx) : MakeWriter(ctx);
    if (!writer) return {run::RunOutcome::Failed, kartolin::Error{request_.messages[lang::Msg::OutputTypeNotWritable]}};

    run::Dispatcher dispatcher(ctx, std::move(writer));
    run::RunResult result = run::RunListing(ctx, dispatcher);
    // The writer closes the file at the end; a close still outstanding happens here and
    // its error counts.
    const kartolin::Status closed = sink ? sink->Close() : kartolin::Status{};
    if (result.outcome == run::RunOutcome::Completed && !closed) {
        result = {run::RunOutcome::Failed, closed};
    }
    return result;
}

void ListingRun::Finish(const run::RunResult& result) {
    if (closing_) return;
    if (worker_.joinable()) worker_.join();
    if (progress_ && progress_->asking()) {
        // The Cancel question is still open: the run ends when it is answered.
        connect(progress_.get(), &ui::ProgressDialog::questionAnswered, this, [this, result] { Finish(result); },
                Qt::SingleShotConnection);
        return;
    }
    if (progress_) progress_->hide();
    QString error;
    if (result.outcome == run::RunOutcome::Failed) {
        error = result.status.ok() ? ui::ToQt(request_.messages[lang::Msg::ListingNotWritten])
                                   : ui::ToQt(result.status.error().message);
    }
    emit finished(static_cast<int>(result.outcome), error);
}

}  // namespace kartolin::ui
