// The main window's buttons, the drop on the path label, and the run started with OK.
#include <QProcess>
#include <QPushButton>

#include "printer/qt/PrinterOutput.h"
#include "ui/ListingRun.h"
#include "findimport/FindWindowSource.h"
#include "platform/Paths.h"
#include "printer/qt/QtPageSurface.h"
#include "run/Driver.h"
#include "text/FileRoutines.h"
#include "ui/FileChoice.h"
#include "ui/FittedLabel.h"
#include "ui/Help.h"
#include "ui/QtText.h"
#include "ui/FilterDialog.h"
#include "ui/FormatDialog.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "lang/ErrorText.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {
// A text file: a viewer picks its program by the extension, never by what the listing
// holds (a name that looks like mark-up would make it an HTML page).
constexpr std::string_view kScreenFileName = "~kt00001.txt";
}  // namespace

void MainWindow::AfterPathChange() {
    MakePathLabel();
    MakeFormatLabel();  // a style 5 or 6 has become 0
    UpdateListFileButtons();
}

void MainWindow::browse() {
    const std::optional<QString> folder =
        dialogs_->BrowseForFolder(this, ToQt(messages_[Msg::SelectDirectoryPrompt]), ToQt(settings_.Path));
    if (!folder) return;
    if (run::SetPath(settings_, FromQt(*folder))) AfterPathChange();
}

void MainWindow::takeDroppedPath(const QString& path) {
    if (run::SetPath(settings_, FromQt(path))) AfterPathChange();
}

// The Filter, Format and Options dialogs; each saves its settings group on OK and
// rebuilds the label it changes.
void MainWindow::editFilter() {
    DialogContext ctx{settings_, *storage_, store_, messages_, locale_, *dialogs_, [this] { ShowHelp(helpFile_); }};
    FilterDialog dialog(
        ctx, [this] { MakeFilterLabel(); }, this);
    dialog.exec();
}

void MainWindow::editFormat() {
    DialogContext ctx{settings_, *storage_, store_, messages_, locale_, *dialogs_, [this] { ShowHelp(helpFile_); }};
    FormatDialog dialog(
        ctx, [this] { MakeFormatLabel(); }, FindWindowsExist(), this);
    dialog.exec();
}

void MainWindow::editOptions() {
    DialogContext ctx{settings_, *storage_, store_, messages_, locale_, *dialogs_, [this] { ShowHelp(helpFile_); }};
    const auto printers = printer::qt::QtPageSurface::ForPrinter();
    OptionsDialog dialog(ctx, *printers, services_.dataDir, NativeFontChooser(), this);
    const std::string language = settings_.Language;
    // A new language applies at once, to this window and the dialogs opened after it.
    if (dialog.exec() == QDialog::Accepted && settings_.Language != language) ApplyLanguage();
}

std::string MainWindow::FilterFileFolder() const {
    const std::string folder = text::ParentPath(run_.FilterFilePath);
    return folder.empty() ? platform::CurrentDirectory() : folder;
}

void MainWindow::loadFilters() {
    const std::optional<std::string> file = ChooseFilterFileToLoad(*dialogs_, this, messages_, FilterFileFolder());
    if (!file) return;
    run_.FilterFilePath = *file;
    run_.FilterFileMode = true;
    const kartolin::Status loaded = storage_->LoadAllSettings();  // rebuilds the labels and the target
    run_.FilterFileMode = false;
    UpdateListFileButtons();
    if (!loaded) dialogs_->Tell(this, QMessageBox::Warning, ToQt(lang::ErrorText(loaded.error(), messages_)));
}

void MainWindow::saveFilters() {
    const std::optional<std::string> file =
        ChooseFilterFileToSave(*dialogs_, this, messages_, FilterFileFolder(), text::FileNamePart(run_.FilterFilePath));
    if (!file) return;
    run_.FilterFilePath = *file;
    run_.FilterFileMode = true;
    settings_.OutputTo = GetOutputTo();
    const kartolin::Status saved = storage_->SaveAllSettings();
    run_.FilterFileMode = false;
    if (!saved) dialogs_->Tell(this, QMessageBox::Warning, ToQt(lang::ErrorText(saved.error(), messages_)));
}

void MainWindow::showHelp() { ShowHelp(helpFile_); }

bool MainWindow::FindWindowsExist() const {
    return services_.findWindows != nullptr || findimport::kPlatformHasFindWindows;
}

void MainWindow::startListing() {
    if (listing_) return;
    if (settings_.Format == settings::kFindWindowList && !FindWindowsExist()) {
        // Said before the output file is asked for: no run could list anything.
        dialogs_->Tell(this, QMessageBox::Warning, ToQt(messages_[Msg::FindStyleUnavailable]));
        return;
    }
    settings_.OutputTo = GetOutputTo();
    bool privateFile = false;
    switch (settings_.OutputTo) {
        case 0: run_.OutputKind = settings::kOutputPrinter; break;
        case 1: {
            const std::optional<OutputChoice> choice =
                ChooseOutputFile(*dialogs_, this, messages_, platform::CurrentDirectory(), outputName_, outputType_);
            if (!choice) return;
            run_.OutputFileName = choice->path;
            run_.OutputKind = static_cast<settings::OutputKind>(choice->outputKind);
            outputName_ = choice->path;
            outputType_ = TypeOfOutputKind(choice->outputKind);
            break;
        }
        default: {
            const kartolin::Result<std::string> folder = platform::PrivateTempDirectory();
            if (!folder) {
                dialogs_->Tell(this, QMessageBox::Warning, ToQt(lang::ErrorText(folder.error(), messages_)));
                return;
            }
            run_.OutputFileName = text::AddBackslash(*folder) + std::string(kScreenFileName);
            run_.OutputKind = settings::kOutputText;
            privateFile = true;
            break;
        }
    }
    StartRun(privateFile);
}

void MainWindow::startPreview() {
    if (listing_) return;
    // The listing laid out for the printer, kept instead of printed.
    run_.OutputKind = settings::kOutputPrinter;
    auto kept = std::make_shared<std::unique_ptr<printer::qt::PreviewDocument>>();
    previewKept_ = kept;
    auto makePreview = services_.makePreviewWriter ? services_.makePreviewWriter : printer::qt::MakePreviewWriter;
    StartRun(false, [kept, makePreview](listing::RunContext& ctx) {
        return makePreview(
            ctx, [kept](std::unique_ptr<printer::qt::PreviewDocument> document) { *kept = std::move(document); });
    });
}

void MainWindow::StartRun(bool privateFile, ui::WriterFactory makeWriter) {
    endedRun_.reset();
    if (!makeWriter) previewKept_.reset();
    ui::RunRequest request{settings_,
                           run_,
                           messages_,
                           locale_,
                           services_.findWindows,
                           makeWriter ? std::move(makeWriter) : services_.makeWriter,
                           privateFile};
    listing_ = std::make_unique<ui::ListingRun>(std::move(request), *dialogs_);
    const int32_t outputTo = settings_.OutputTo;
    connect(listing_.get(), &ui::ListingRun::finished, this,
            [this, outputTo](int outcome, const QString& error) { RunEnded(outcome, error, outputTo); });
    setEnabled(false);
    setCursor(Qt::WaitCursor);
    listing_->Start(this);
}

void MainWindow::RunEnded(int outcome, const QString& error, int32_t outputTo) {
    // The run's finished() is being emitted: the run is kept until the next one starts.
    endedRun_ = std::move(listing_);
    unsetCursor();
    setEnabled(true);
    activateWindow();

    // A preview run shows its pages; the window's own run rules (viewer, exit) are not its.
    if (std::shared_ptr<std::unique_ptr<printer::qt::PreviewDocument>> kept = std::move(previewKept_)) {
        if (static_cast<run::RunOutcome>(outcome) == run::RunOutcome::Failed) {
            dialogs_->Tell(this, QMessageBox::Critical, error);
        } else if (static_cast<run::RunOutcome>(outcome) == run::RunOutcome::Completed && *kept) {
            preview_ = std::make_unique<PreviewDialog>(std::move(*kept), *dialogs_, messages_, this);
            preview_->open();
        }
        emit runFinished(outcome);
        return;
    }
    switch (static_cast<run::RunOutcome>(outcome)) {
        case run::RunOutcome::Failed: dialogs_->Tell(this, QMessageBox::Critical, error); break;
        case run::RunOutcome::Cancelled: break;
        case run::RunOutcome::Completed:
            if (outputTo == 2) {
                StartViewer();
            } else if (settings_.ExitWhenDone) {
                emit runFinished(outcome);
                close();
                return;
            }
            break;
    }
    emit runFinished(outcome);
}

void MainWindow::StartViewer() {
    // The viewer is started directly, without a shell, with the file as its only argument.
    const QString program = ToQt(settings_.TextViewer).trimmed();
    if (!program.isEmpty() && QProcess::startDetached(program, {ToQt(run_.OutputFileName)})) return;
    dialogs_->Tell(this, QMessageBox::Warning,
                   ToQt(messages_[Msg::ViewerNotStarted]).arg(program) + u' ' + ToQt(messages_[Msg::ListingIsInFile]) +
                       u'\n' + ToQt(run_.OutputFileName));
}

}  // namespace kartolin::ui
