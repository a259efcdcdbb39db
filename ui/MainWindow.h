// The main window: the directory, the filter, the listing style and the output target of
// the next run, with a button to change each of them; loading and saving filter files,
// the options, the run (OK), closing and the help.
//
// The window owns the program's settings, run state, settings store and message table.
// Its load carries out the command line; closing it saves all settings. Files:
// MainWindow.cpp (controls, captions, label builders, load and unload), MainWindowActions.cpp
// (the buttons, the drop, the run).
#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "printer/qt/QtPageSurface.h"
#include "ui/ListingRun.h"
#include "ui/PreviewDialog.h"
#include "platform/Locale.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"
#include "ui/UserDialogs.h"
#include "lang/MessageTable.h"
#include "listing/FindWindows.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kartolin::ui {

class FittedLabel;

// What the program's start lends the window's load to carry the command line out with.
struct StartSettings {
    settings::Settings& settings;
    settings::RunState& run;
    settings::SettingsStorage& storage;
    const lang::MessageTable& messages;
    const platform::LocaleFormats& locale;
};

// What the command line did: the error that ends the program (its text, already framed,
// and the exit status), and whether it chose an output type and an output file.
struct CommandLineOutcome {
    std::optional<std::string> errorText;
    int exitStatus = 0;
    bool typeGiven = false;
    bool outputGiven = false;
};
using ApplyCommandLine = std::function<CommandLineOutcome(const StartSettings&)>;

// What the window uses from outside; every member may stay empty for the program's own.
struct MainWindowServices {
    UserDialogs* dialogs = nullptr;                              // the desktop's dialogs
    std::string dataDir;                                         // platform::DataDirectory()
    std::function<bool()> printerInstalled;                      // the system's printers
    std::function<std::optional<std::string>()> defaultPrinter;  // the system's default printer
    listing::FindWindowSource* findWindows = nullptr;            // the platform's search windows
    ui::WriterFactory makeWriter;                                // ui::MakeWriter
    // The writer of a preview run; printer::qt::MakePreviewWriter.
    std::function<std::unique_ptr<listing::Writer>(listing::RunContext&, printer::qt::QtPageSurface::PreviewSink)>
        makePreviewWriter;
};

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(MainWindowServices services = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load: all settings from the store, the messages, the captions, the command line,
    // the file target when no printer is installed. nullopt when the window is to be shown;
    // otherwise the program ends with the returned status (a command-line error was shown).
    // Without a command line the window starts from the stored settings.
    std::optional<int> Load(const ApplyCommandLine& applyCommandLine = {});

    // The label builders; the settings load, the dialogs and the drop call them.
    void MakeFilterLabel();
    void MakeFormatLabel();
    void MakePathLabel();
    // The output target: 0 printer, 1 file, 2 screen; another value changes nothing.
    void SetOutputTo(int32_t value);
    settings::OutputTarget GetOutputTo() const;

    settings::Settings& settings() { return settings_; }
    settings::RunState& runState() { return run_; }
    settings::SettingsStorage& storage() { return *storage_; }
    settings::SettingsStore& store() { return store_; }
    const platform::LocaleFormats& locale() const { return locale_; }
    const lang::MessageTable& messages() const { return messages_; }
    const std::string& helpFile() const { return helpFile_; }
    UserDialogs& dialogs() { return *dialogs_; }
    bool running() const { return listing_ != nullptr; }
    // The preview of the last preview run, while it is open.
    PreviewDialog* preview() const { return preview_ && preview_->isVisible() ? preview_.get() : nullptr; }
    // The run in progress, else the last one; null before the first run.
    const ui::ListingRun* lastRun() const { return listing_ ? listing_.get() : endedRun_.get(); }

signals:
    // A run started with OK has ended; outcome is a run::RunOutcome.
    void runFinished(int outcome);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter is OK, wherever the focus is.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void browse();
    void editFilter();
    void editFormat();
    void editOptions();
    void loadFilters();
    void saveFilters();
    void startListing();
    // The listing laid out for the printer, shown in the print preview.
    void startPreview();
    void showHelp();
    void takeDroppedPath(const QString& path);

private:
    void BuildControls();
    void SetCaptions();
    // The messages and help file of settings.Language; captions and labels in them.
    void ApplyLanguage();
    // The directory, filter and style buttons are off while a list file is listed.
    void UpdateListFileButtons();
    void AfterPathChange();
    std::string FilterFileFolder() const;
    // Search windows to list from: the platform's (Windows) or the ones the services give.
    bool FindWindowsExist() const;
    void StartRun(bool privateFile, ui::WriterFactory makeWriter = {});
    void RunEnded(int outcome, const QString& error, int32_t outputTo);
    void StartViewer();

    MainWindowServices services_;
    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs* dialogs_ = nullptr;

    settings::Settings settings_;
    settings::RunState run_;
    settings::SettingsStore store_;
    platform::LocaleFormats locale_;
    std::unique_ptr<settings::SettingsStorage> storage_;
    lang::MessageTable messages_;
    std::string helpFile_;

    // The output file dialog's preset: the name of -o or of the last file run, and the type.
    std::string outputName_;
    int outputType_ = 0;

    std::unique_ptr<ui::ListingRun> listing_;
    std::unique_ptr<ui::ListingRun> endedRun_;
    // A preview run's document, filled by its worker; shown when the run has ended.
    std::shared_ptr<std::unique_ptr<printer::qt::PreviewDocument>> previewKept_;
    std::unique_ptr<PreviewDialog> preview_;

    // The controls; each carries its control name as objectName ("lblPath", "cmdOK", ...).
    QLabel* directoryCaption_ = nullptr;
    FittedLabel* pathLabel_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QLabel* filterCaption_ = nullptr;
    FittedLabel* filterLabel_ = nullptr;
    QPushButton* filterButton_ = nullptr;
    QLabel* formatCaption_ = nullptr;
    FittedLabel* formatLabel_ = nullptr;
    QPushButton* formatButton_ = nullptr;
    QLabel* outputCaption_ = nullptr;
    QFrame* outputFrame_ = nullptr;
    QButtonGroup* outputGroup_ = nullptr;
    QRadioButton* printerOption_ = nullptr;
    QRadioButton* fileOption_ = nullptr;
    QRadioButton* screenOption_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* optionsButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

}  // namespace kartolin::ui
