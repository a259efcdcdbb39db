/*
 * Builds the main window's controls and keeps their texts in step with the settings and the
 * message table. The constructor fills in services that were left empty, ties the settings storage
 * to the window through callbacks, and creates the controls without captions. Load then reads the
 * settings, the messages and the command line in that order, each step relying on the one before,
 * and has to run before the window is shown. While the window is open the radio buttons hold the
 * output target, which closeEvent copies into the settings before saving.
 */
#include "ui/MainWindow.h"

#include "lang/Msg.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstdio>

#include "output/Fields.h"
#include "platform/Paths.h"
#include "printer/qt/PrinterOutput.h"
#include "ui/FileChoice.h"
#include "ui/FittedLabel.h"
#include "ui/Help.h"
#include "ui/QtText.h"
#include "ui/widgets/KeyboardOrder.h"
#include "lang/ErrorText.h"
#include "lang/Messages.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {

constexpr int kValueCharacters = 34;  // the value column's least width in average characters

// A tooltip shows its text as given, even one that looks like markup.
QString PlainToolTip(const QString& text) {
    // Qt renders a tooltip as rich text when it looks like markup, so only such text is escaped. A
    // directory named "<b>x</b>" gets its angle brackets turned into entities and shows them as
    // characters, while "/home/x" passes through unchanged.
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// The plain text format keeps a QLabel from guessing that a caption is markup. The parent owns the
// label, as with the other Make helpers here.
QLabel* MakeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

FittedLabel* MakeFittedLabel(QWidget* parent, const char* name) {
    auto* label = new FittedLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QRadioButton* MakeOption(QWidget* parent, const char* name) {
    auto* option = new QRadioButton(parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

// The first pass finds the widest size hint, the second gives it to each button: hints of 70, 95
// and 80 make all three at least 95 wide. The search starts from 0 on each call, so the shared
// width can shrink as well as grow when the language changes.
void EqualWidths(std::initializer_list<QPushButton*> buttons) {
    int width = 0;
    for (QPushButton* button : buttons) {
        button->setMinimumWidth(0);
        width = std::max(width, button->sizeHint().width());
    }
    for (QPushButton* button : buttons) button->setMinimumWidth(width);
}

// The length is passed on because a string_view need not end in a null character.
void WriteStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      store_(platform::SettingsStorePath(settings::kStoreApplication)),
      locale_(platform::ReadLocaleFormats()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Kartolin"));
    // Dialogs given by the services are borrowed and must outlive the window; the window's own are
    // held by ownDialogs_. The rest of the code goes through dialogs_ in both cases.
    if (services_.dialogs) {
        dialogs_ = services_.dialogs;
    } else {
        ownDialogs_ = MakeQtDialogs();
        dialogs_ = ownDialogs_.get();
    }
    // Has to be settled before the icon below, whose fallback path is built from it. That file is
    // used when the icon theme has no "kartolin" entry.
    if (services_.dataDir.empty()) services_.dataDir = platform::DataDirectory();
    setWindowIcon(
        QIcon::fromTheme(QStringLiteral("kartolin"), QIcon(ToQt(services_.dataDir + "/desktop/kartolin.png"))));
    if (!services_.printerInstalled) {
        services_.printerInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    }
    // Must be filled in before the storage callbacks take it over below.
    if (!services_.defaultPrinter) services_.defaultPrinter = printer::qt::DefaultPrinterName;

    // These callbacks reach into the controls, which are null until BuildControls has run.
    // Settings may therefore not be loaded through storage_ before the constructor is done.
    settings::StorageCallbacks callbacks;
    callbacks.MakeFilterLabel = [this] { MakeFilterLabel(); };
    callbacks.MakeFormatLabel = [this] { MakeFormatLabel(); };
    callbacks.MakePathLabel = [this] { MakePathLabel(); };
    callbacks.SetOutputTo = [this](int32_t value) { SetOutputTo(value); };
    callbacks.GetOutputTo = [this] { return GetOutputTo(); };
    callbacks.DefaultPrinterName = services_.defaultPrinter;
    storage_ = std::make_unique<settings::SettingsStorage>(settings_, run_, store_, std::move(callbacks), locale_);

    BuildControls();
}

// Resetting the run blocks until its worker has been joined. The worker uses run_, messages_ and
// locale_ by reference, so they have to be alive until then.
MainWindow::~MainWindow() {
    // A run still going (the program quits) ends while the whole window still exists.
    listing_.reset();
}

// Qt's tab order follows the order in which the controls are created, so moving a line here
// changes how Tab walks the window. Texts come later, from SetCaptions.
void MainWindow::BuildControls() {
    directoryCaption_ = MakeLabel(this, "Label1");
    pathLabel_ = MakeFittedLabel(this, "lblPath");
    browseButton_ = MakeButton(this, "cmdBrowse");
    filterCaption_ = MakeLabel(this, "Label3");
    filterLabel_ = MakeFittedLabel(this, "lblFilter");
    filterButton_ = MakeButton(this, "cmdFilter");
    formatCaption_ = MakeLabel(this, "Label2");
    formatLabel_ = MakeFittedLabel(this, "lblFormat");
    formatButton_ = MakeButton(this, "cmdFormat");
    outputCaption_ = MakeLabel(this, "Label4");

    outputFrame_ = new QFrame(this);
    outputFrame_->setObjectName(QStringLiteral("fraTo"));
    outputFrame_->setFrameShape(QFrame::NoFrame);
    printerOption_ = MakeOption(outputFrame_, "optPrinter");
    fileOption_ = MakeOption(outputFrame_, "optFile");
    screenOption_ = MakeOption(outputFrame_, "optScreen");
    // The ids equal the target numbers that SetOutputTo takes: 0 printer, 1 file, 2 screen.
    outputGroup_ = new QButtonGroup(outputFrame_);
    outputGroup_->addButton(printerOption_, 0);
    outputGroup_->addButton(fileOption_, 1);
    outputGroup_->addButton(screenOption_, 2);
    auto* targetRow = new QHBoxLayout(outputFrame_);
    targetRow->setContentsMargins(0, 0, 0, 0);
    targetRow->addWidget(printerOption_);
    targetRow->addWidget(fileOption_);
    targetRow->addWidget(screenOption_);
    targetRow->addStretch(1);
    // One option is checked from the start; with none checked, GetOutputTo would report the
    // screen.
    printerOption_->setChecked(true);
    EnterAtChecked(*outputGroup_);

    loadButton_ = MakeButton(this, "cmdLoad");
    saveButton_ = MakeButton(this, "cmdSave");
    optionsButton_ = MakeButton(this, "cmdOptions");
    okButton_ = MakeButton(this, "cmdOK");
    closeButton_ = MakeButton(this, "cmdCancel");
    helpButton_ = MakeButton(this, "cmdHelp");
    previewButton_ = MakeButton(this, "cmdPreview");  // under OK: last in the tab order

    // The path label is bold, and so is the font its shortening measures with.
    QFont bold = font();
    bold.setBold(true);
    pathLabel_->setFont(bold);
    pathLabel_->setAcceptDrops(true);
    // With an average bold character 8 pixels wide this gives 34 * 8 = 272 pixels. The two labels
    // below copy the result, so the whole value column has the same least width.
    pathLabel_->setMinimumWidth(QFontMetrics(bold).averageCharWidth() * kValueCharacters);
    filterLabel_->setMinimumWidth(pathLabel_->minimumWidth());
    formatLabel_->setMinimumWidth(pathLabel_->minimumWidth());

    // Four rows of label, value and button, then the two rows of three buttons under the
    // value column. The values take the room a wider window gives; buttons keep their width.
    auto* grid = new QGridLayout(this);
    const std::array<std::array<QWidget*, 3>, 3> rows{{{directoryCaption_, pathLabel_, browseButton_},
                                                       {filterCaption_, filterLabel_, filterButton_},
                                                       {formatCaption_, formatLabel_, formatButton_}}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) grid->addWidget(rows[row][column], row, column);
    }
    grid->addWidget(outputCaption_, 3, 0);
    // Spans the value and button columns, since this row has no button of its own. Row 4 below
    // stays empty and serves as a gap of half a text line.
    grid->addWidget(outputFrame_, 3, 1, 1, 2);
    grid->setRowMinimumHeight(4, fontMetrics().height() / 2);

    auto* buttons = new QGridLayout;
    const std::array<std::array<QPushButton*, 3>, 2> buttonRows{
        {{loadButton_, saveButton_, optionsButton_}, {okButton_, closeButton_, helpButton_}}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) buttons->addWidget(buttonRows[row][column], row, column);
    }
    // The preview stands beside OK, in a row of its own under it.
    buttons->addWidget(previewButton_, 2, 0);
    // Column 3 holds no button and takes the spare width, which keeps the buttons together on the
    // left.
    buttons->setColumnStretch(3, 1);
    buttons->setRowMinimumHeight(1, okButton_->sizeHint().height());
    grid->addLayout(buttons, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // The empty row 6 is the only one that stretches, so extra height gathers below the controls
    // instead of spreading them apart.
    grid->setRowStretch(6, 1);

    connect(browseButton_, &QPushButton::clicked, this, &MainWindow::browse);
    connect(filterButton_, &QPushButton::clicked, this, &MainWindow::editFilter);
    connect(formatButton_, &QPushButton::clicked, this, &MainWindow::editFormat);
    connect(optionsButton_, &QPushButton::clicked, this, &MainWindow::editOptions);
    connect(loadButton_, &QPushButton::clicked, this, &MainWindow::loadFilters);
    connect(saveButton_, &QPushButton::clicked, this, &MainWindow::saveFilters);
    connect(okButton_, &QPushButton::clicked, this, &MainWindow::startListing);
    connect(previewButton_, &QPushButton::clicked, this, &MainWindow::startPreview);
    // Goes through closeEvent like any other way of closing, so the settings are saved and a run
    // in progress keeps the window open.
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(helpButton_, &QPushButton::clicked, this, &MainWindow::showHelp);
    connect(pathLabel_, &FittedLabel::pathDropped, this, &MainWindow::takeDroppedPath);
    // F1 opens the help whichever control has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &MainWindow::showHelp);
    // In a plain QWidget a default button does not receive Enter from the other controls, as it
    // would in a QDialog; keyPressEvent takes care of that.
    okButton_->setDefault(true);
}

// Runs after messages_ has been replaced. The widths are evened out last because a button's size
// hint depends on its caption.
void MainWindow::SetCaptions() {
    const auto caption = [this](lang::Msg id) { return ToQt(messages_[id]); };
    directoryCaption_->setText(caption(Msg::DirectoryCaption));
    filterCaption_->setText(caption(Msg::FilterCaption));
    formatCaption_->setText(caption(Msg::OutputFormatCaption));
    outputCaption_->setText(caption(Msg::OutputToCaption));
    browseButton_->setText(caption(Msg::BrowseButton));
    browseButton_->setToolTip(PlainToolTip(caption(Msg::SelectDirectoryPrompt)));
    filterButton_->setText(caption(Msg::FilterButton));
    formatButton_->setText(caption(Msg::FormatButton));
    printerOption_->setText(caption(Msg::OutputToPrinter));
    fileOption_->setText(caption(Msg::OutputToFile));
    screenOption_->setText(caption(Msg::OutputToScreen));
    loadButton_->setText(caption(Msg::LoadFiltersButton));
    saveButton_->setText(caption(Msg::SaveFiltersButton));
    optionsButton_->setText(caption(Msg::OptionsButton));
    okButton_->setText(caption(Msg::OkButton));
    previewButton_->setText(caption(Msg::PreviewButton));
    closeButton_->setText(caption(Msg::CloseButton));
    helpButton_->setText(caption(Msg::HelpButton));
    // Buttons of a row or column share one width: that of the widest caption.
    EqualWidths({loadButton_, saveButton_, optionsButton_, okButton_, closeButton_, helpButton_});
    EqualWidths({browseButton_, filterButton_, formatButton_});
}

std::optional<int> MainWindow::Load(const ApplyCommandLine& applyCommandLine) {
    // A store that cannot be read gives the defaults, as a missing one does.
    (void)store_.Load();
    (void)storage_->LoadAllSettings();
    // The language is itself a setting, so this follows the settings load. It precedes the command
    // line, which is handed the message table.
    ApplyLanguage();

    CommandLineOutcome outcome;
    // StartSettings holds references, so whatever the command line changes lands directly in the
    // window's own settings and run state. Without a callback the outcome keeps its defaults: no
    // error, no type and no output file.
    if (applyCommandLine) outcome = applyCommandLine(StartSettings{settings_, run_, *storage_, messages_, locale_});
    if (outcome.errorText) {
        WriteStandardError(*outcome.errorText);
        // No owner is given because the window is not shown yet.
        dialogs_->Tell(nullptr, QMessageBox::Warning, MessageText(*outcome.errorText).trimmed());
        return outcome.exitStatus;
    }
    if (outcome.typeGiven) {
        // A PDF file is a file target here: its save dialog comes with PDF preselected.
        if (run_.OutputKind == settings::kOutputPdf) settings_.OutputTo = settings::kToFile;
        // Presets the type in the output file dialog; the option buttons then follow
        // settings_.OutputTo as it stands after the command line.
        outputType_ = TypeOfOutputKind(run_.OutputKind);
        SetOutputTo(settings_.OutputTo);
    }
    if (outcome.outputGiven) outputName_ = run_.OutputFileName;
    MakePathLabel();
    MakeFilterLabel();
    MakeFormatLabel();

    // Comes after the stored settings and the command line, so without a printer the file option
    // wins over the target either of them chose.
    if (!services_.printerInstalled()) SetOutputTo(1);
    MakeFilterLabel();
    MakeFormatLabel();
    UpdateListFileButtons();
    okButton_->setFocus();
    return std::nullopt;
}

// RunEnded moves the run out of listing_ before it calls close(), so the exit after a finished run
// is not refused here.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (listing_) {
        // The run's progress dialog ends it; the window stays until then.
        event->ignore();
        return;
    }
    // The user's choice lives in the radio buttons until this point; without the copy an old
    // target would be saved.
    settings_.OutputTo = GetOutputTo();
    // A failed save is reported, but the window closes all the same.
    if (const kartolin::Status saved = storage_->SaveAllSettings(); !saved) {
        dialogs_->Tell(this, QMessageBox::Warning, ToQt(lang::ErrorText(saved.error(), messages_)));
    }
    event->accept();
}

// Qt brings a key press here when the focused control has ignored it. Enter on the number pad
// carries the keypad modifier, which is masked out so that it counts as plain Enter; Ctrl+Enter
// still goes to the base class.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && mods == Qt::NoModifier) {
        // With OK disabled, Enter is swallowed and does nothing.
        if (okButton_->isEnabled()) okButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The value labels are rebuilt as well, because their texts also come from the message table. This
// must not happen during a run, whose worker reads messages_ by reference; StartRun disables the
// window for that time.
void MainWindow::ApplyLanguage() {
    lang::LoadedMessages loaded = lang::LoadMessages(settings_, services_.dataDir);
    messages_ = std::move(loaded.messages);
    helpFile_ = std::move(loaded.helpFile);
    SetCaptions();
    MakePathLabel();
    MakeFilterLabel();
    MakeFormatLabel();
}

void MainWindow::MakeFilterLabel() {
    const QString text = ToQt(output::FilterDescription(settings_, messages_, locale_));
    filterLabel_->SetContent(text, FittedLabel::Fit::End);
    // The tooltip carries the full text, since the label may show it shortened.
    filterLabel_->setToolTip(PlainToolTip(text));
}

void MainWindow::MakeFormatLabel() {
    // Indexed by settings_.Format, so the order must match the style numbers: 2 gives StyleTree, 5
    // gives StyleFindList.
    static constexpr std::array<Msg, 7> kStyleMessages{
        Msg::StyleNoSubdirectories, Msg::StyleWithSubdirectories, Msg::StyleTree,        Msg::StyleDirectoryView,
        Msg::StyleFullPathList,     Msg::StyleFindList,           Msg::StyleTextFileList};
    const int32_t style = settings_.Format;
    // A style outside 0 to 6 leaves the label as it was.
    if (style < 0 || style >= static_cast<int32_t>(kStyleMessages.size())) return;
    const QString text = ToQt(messages_[kStyleMessages[static_cast<std::size_t>(style)]]);
    formatLabel_->SetContent(text, FittedLabel::Fit::End);
    formatLabel_->setToolTip(PlainToolTip(text));
}

void MainWindow::MakePathLabel() {
    // With a list file the listing does not start from settings_.Path, so the label names the
    // style instead of a directory.
    if (settings_.Format == settings::kListFile) {
        pathLabel_->SetContent(ToQt(messages_[Msg::StyleTextFileList]), FittedLabel::Fit::Whole);
        return;
    }
    const QString path = ToQt(settings_.Path);
    pathLabel_->SetContent(path, FittedLabel::Fit::Path);
    pathLabel_->setToolTip(PlainToolTip(path));
}

// Changes only the buttons, not settings_.OutputTo. Checking one option unchecks the others.
void MainWindow::SetOutputTo(int32_t value) {
    switch (value) {
        case 0: printerOption_->setChecked(true); break;
        case 1: fileOption_->setChecked(true); break;
        case 2: screenOption_->setChecked(true); break;
        default: break;
    }
}

settings::OutputTarget MainWindow::GetOutputTo() const {
    if (printerOption_->isChecked()) return settings::kToPrinter;
    if (fileOption_->isChecked()) return settings::kToFile;
    return settings::kToScreen;
}

// Has to be called after each change that may set or leave the list file style. A drop on the path
// label still works while the buttons are off, and AfterPathChange then calls this again to switch
// them back on.
void MainWindow::UpdateListFileButtons() {
    const bool enabled = settings_.Format != settings::kListFile;
    browseButton_->setEnabled(enabled);
    filterButton_->setEnabled(enabled);
    formatButton_->setEnabled(enabled);
}

}  // namespace kartolin::ui
