// The main window's buttons, the drop on the path label, and the run started with OK.
#include <QProcess>
#include <QPushButton>

#include "ui/ListingRun.h"
#include "platform/Paths.h"
#include "printer/qt/QtPageSurface.h"
#include "run/Driver.h"
#include "text/FileRoutines.h"
#include "ui/FileChoice.h"
#include "ui/FittedLabel.h"
#include "ui/Help.h"
#include "ui/QtText.h"
#include "ui/frmFilter.h"
#include "ui/frmFormat.h"
#include "ui/frmMain.h"
#include "ui/frmOptions.h"

namespace kartolin::ui {

namespace {
// Screen listings share this one name, inside the folder that PrivateTempDirectory returns.
constexpr std::string_view kScreenFileName = "~kt00001.tmp";
}  // namespace

// Browsing and dropping both end here once SetPath has accepted the path. SetPath can change the
// style too, so both labels and the buttons are brought up to date.
void frmMain::AfterPathChange() {
    MakePathLabel();
    MakeFormatLabel();  // a style 5 or 6 has become 0
    UpdateListFileButtons();
}

void frmMain::cmdBrowse_Click() {
    // Message 64 is also the Browse button's tooltip. An empty result means that no folder was
    // chosen, and nothing changes.
    const std::optional<QString> folder = dialogs_->BrowseForFolder(this, ToQt(messages_[64]), ToQt(settings_.Path));
    if (!folder) return;
    if (run::SetPath(settings_, FromQt(*folder))) AfterPathChange();
}

void frmMain::lblPath_Dropped(const QString& path) {
    if (run::SetPath(settings_, FromQt(path))) AfterPathChange();
}

// The Filter, Format and Options dialogs; each saves its settings group on OK and
// rebuilds the label it changes.
void frmMain::cmdFilter_Click() {
    // The dialog keeps a reference to ctx, so ctx is declared first and outlives it. The same
    // order is needed in the two methods below.
    DialogContext ctx{settings_, *storage_, store_, messages_, locale_, *dialogs_, [this] { ShowHelp(helpFile_); }};
    frmFilter dialog(ctx, [this] { MakeFilterLabel(); }, this);
    dialog.exec();
}

void frmMain::cmdFormat_Click() {
    DialogContext ctx{settings_, *storage_, store_, messages_, locale_, *dialogs_, [this] { ShowHelp(helpFile_); }};
    frmFormat dialog(ctx, [this] { MakeFormatLabel(); }, this);
    dialog.exec();
}

void frmMain::cmdOptions_Click() {
    DialogContext ctx{settings_, *storage_, store_, messages_, locale_, *dialogs_, [this] { ShowHelp(helpFile_); }};
    // The dialog also keeps a reference to this surface, so the pointer must live until exec has
    // returned.
    const auto printers = printer::qt::QtPageSurface::ForPrinter();
    frmOptions dialog(ctx, *printers, services_.dataDir, NativeFontChooser(), this);
    dialog.exec();
}

// Both filter file dialogs start where the last filter file lies. With no path yet, or a name
// without a folder, they start in the current directory.
std::string frmMain::FilterFileFolder() const {
    const std::string folder = text::ParentPath(run_.FilterFilePath);
    return folder.empty() ? platform::CurrentDirectory() : folder;
}

void frmMain::cmdLoad_Click() {
    const std::optional<std::string> file = ChooseFilterFileToLoad(*dialogs_, this, messages_, FilterFileFolder());
    if (!file) return;
    run_.FilterFilePath = *file;
    // FilterFileMode tells storage_ to work with FilterFilePath, and it is on just around this
    // call. If it stayed on, the save in closeEvent would run in that mode too.
    run_.FilterFileMode = true;
    const kartolin::Status loaded = storage_->LoadAllSettings();  // rebuilds the labels and the target
    run_.FilterFileMode = false;
    // The loaded file may have brought another style, and the storage callbacks do not cover the
    // buttons.
    UpdateListFileButtons();
    if (!loaded) dialogs_->Tell(this, QMessageBox::Warning, ToQt(loaded.error().message));
}

void frmMain::cmdSave_Click() {
    const std::optional<std::string> file = ChooseFilterFileToSave(
        *dialogs_, this, messages_, FilterFileFolder(), text::FileNamePart(run_.FilterFilePath));
    if (!file) return;
    run_.FilterFilePath = *file;
    run_.FilterFileMode = true;
    // The target is read from the buttons first, so the file gets what the window shows.
    settings_.OutputTo = GetOutputTo();
    const kartolin::Status saved = storage_->SaveAllSettings();
    run_.FilterFileMode = false;
    if (!saved) dialogs_->Tell(this, QMessageBox::Warning, ToQt(saved.error().message));
}

void frmMain::cmdHelp_Click() { ShowHelp(helpFile_); }

// Turns the chosen target into an output kind and a file name in run_, then starts the run.
// Returning early, after a cancelled dialog or without a temporary folder, leaves run_ as it was.
void frmMain::cmdOK_Click() {
    if (listing_) return;
    settings_.OutputTo = GetOutputTo();
    bool privateFile = false;
    switch (settings_.OutputTo) {
        case 0:
            run_.OutputKind = settings::kOutputPrinter;
            break;
        case 1: {
            const std::optional<OutputChoice> choice = ChooseOutputFile(
                *dialogs_, this, messages_, platform::CurrentDirectory(), outputName_, outputType_);
            if (!choice) return;
            run_.OutputFileName = choice->path;
            run_.OutputKind = choice->outputKind;
            // Name and type are kept so that the next save dialog starts from this choice.
            outputName_ = choice->path;
            outputType_ = TypeOfOutputKind(choice->outputKind);
            break;
        }
        default: {
            const kartolin::Result<std::string> folder = platform::PrivateTempDirectory();
            if (!folder) {
                dialogs_->Tell(this, QMessageBox::Warning, ToQt(folder.error().message));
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

void frmMain::StartRun(bool privateFile) {
    // The previous run is destroyed here, well after its finished signal has returned.
    endedRun_.reset();
    ui::RunRequest request{settings_, run_, messages_, locale_, services_.findWindows, services_.makeWriter,
                               privateFile};
    listing_ = std::make_unique<ui::ListingRun>(std::move(request), *dialogs_);
    // The target is captured by value, so RunEnded acts on the target this run was started with.
    const int32_t outputTo = settings_.OutputTo;
    connect(listing_.get(), &ui::ListingRun::finished, this,
            [this, outputTo](int outcome, const QString& error) { RunEnded(outcome, error, outputTo); });
    // With the window disabled, its buttons cannot change the settings or start a second run
    // meanwhile.
    setEnabled(false);
    setCursor(Qt::WaitCursor);
    listing_->Start(this);
}

void frmMain::RunEnded(int outcome, const QString& error, int32_t outputTo) {
    // The run's finished() is being emitted: the run is kept until the next one starts.
    endedRun_ = std::move(listing_);
    unsetCursor();
    setEnabled(true);
    activateWindow();

    switch (static_cast<run::RunOutcome>(outcome)) {
        case run::RunOutcome::Failed:
            dialogs_->Tell(this, QMessageBox::Critical, error);
            break;
        case run::RunOutcome::Cancelled:
            break;
        case run::RunOutcome::Completed:
            // A screen listing opens the viewer and leaves the window open, even when ExitWhenDone
            // is set.
            if (outputTo == 2) {
                StartViewer();
            } else if (settings_.ExitWhenDone) {
                // The signal goes out before the window closes, and the return keeps it from being
                // sent a second time below.
                emit runFinished(outcome);
                close();
                return;
            }
            break;
    }
    emit runFinished(outcome);
}

void frmMain::StartViewer() {
    // The viewer is started directly, without a shell, with the file as its only argument.
    const QString program = ToQt(settings_.TextViewer).trimmed();
    // An empty viewer setting skips the start and falls through to the message, which names the
    // file so that the user can still open the listing.
    if (!program.isEmpty() && QProcess::startDetached(program, {ToQt(run_.OutputFileName)})) return;
    dialogs_->Tell(this, QMessageBox::Warning,
                   QStringLiteral("The viewer \"%1\" could not be started. The listing is in the file\n%2")
                       .arg(program, ToQt(run_.OutputFileName)));
}

}  // namespace kartolin::ui
