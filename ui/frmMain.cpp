/*
 * Builds the main window, fills it from the saved settings and keeps its labels in step with them.
 * The constructor wires up the services and the settings storage and creates the controls; Load
 * must follow, because it reads the settings and gives the controls their texts. The storage, the
 * dialogs and a run share the state in settings_ and run_, while the three target buttons hold the
 * output target until GetOutputTo copies it back. The storage reaches the labels and target
 * buttons through callbacks. The window refuses to close while listing_ holds a run; otherwise
 * closing it saves the settings.
 */
#include "ui/frmMain.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTextDocument>

#include <array>
#include <cstdio>

#include "output/Fields.h"
#include "platform/Paths.h"
#include "printer/qt/PrinterOutput.h"
#include "ui/FileChoice.h"
#include "ui/FittedLabel.h"
#include "ui/Help.h"
#include "ui/QtText.h"
#include "lang/Messages.h"

namespace kartolin::ui {

namespace {

constexpr int kValueCharacters = 34;  // the value column's least width in average characters

// A tooltip shows its text as given, even one that looks like markup.
QString PlainToolTip(const QString& text) {
    // Qt guesses from the text whether a tooltip is markup. Text that looks plain goes in as it
    // is; a text such as "<b>x</b>" would lose its tags, so it is escaped and put inside real
    // markup, where "pre" keeps runs of spaces and prevents wrapping.
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// The plain text format makes a caption that contains tags appear as written. The parent owns the
// new label, as it does the controls from the other Make functions below.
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

// Writes by length, because a string_view need not end in a null character.
void WriteStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

// Services that the caller left empty get their defaults here, before anything below uses them.
frmMain::frmMain(MainWindowServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      store_(platform::SettingsStorePath(settings::kStoreApplication)),
      locale_(platform::ReadLocaleFormats()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Kartolin"));
    // dialogs_ is a plain pointer in both cases; ownDialogs_ holds the object just when it was
    // made here.
    if (services_.dialogs) {
        dialogs_ = services_.dialogs;
    } else {
        ownDialogs_ = MakeQtDialogs();
        dialogs_ = ownDialogs_.get();
    }
    // This has to come before the icon, whose fallback picture is looked up under this folder when
    // the icon theme has none.
    if (services_.dataDir.empty()) services_.dataDir = platform::DataDirectory();
    setWindowIcon(QIcon::fromTheme(QStringLiteral("kartolin"),
                                   QIcon(ToQt(services_.dataDir + "/desktop/kartolin.png"))));
    if (!services_.printerInstalled) {
        services_.printerInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    }
    if (!services_.defaultPrinter) services_.defaultPrinter = printer::qt::DefaultPrinterName;

    // These callbacks reach into the labels and target buttons, which BuildControls creates at the
    // end of the constructor. Nothing may be loaded through storage_ before that.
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

frmMain::~frmMain() {
    // A run still going (the program quits) ends while the whole window still exists.
    listing_.reset();
}

void frmMain::BuildControls() {
    Label1 = MakeLabel(this, "Label1");
    lblPath = MakeFittedLabel(this, "lblPath");
    cmdBrowse = MakeButton(this, "cmdBrowse");
    Label3 = MakeLabel(this, "Label3");
    lblFilter = MakeFittedLabel(this, "lblFilter");
    cmdFilter = MakeButton(this, "cmdFilter");
    Label2 = MakeLabel(this, "Label2");
    lblFormat = MakeFittedLabel(this, "lblFormat");
    cmdFormat = MakeButton(this, "cmdFormat");
    Label4 = MakeLabel(this, "Label4");

    fraTo = new QFrame(this);
    fraTo->setObjectName(QStringLiteral("fraTo"));
    fraTo->setFrameShape(QFrame::NoFrame);
    optPrinter = MakeOption(fraTo, "optPrinter");
    optFile = MakeOption(fraTo, "optFile");
    optScreen = MakeOption(fraTo, "optScreen");
    // The group keeps one target selected at a time. Its ids match the values of SetOutputTo and
    // GetOutputTo: 0 printer, 1 file, 2 screen.
    auto* targets = new QButtonGroup(fraTo);
    targets->addButton(optPrinter, 0);
    targets->addButton(optFile, 1);
    targets->addButton(optScreen, 2);
    auto* targetRow = new QHBoxLayout(fraTo);
    targetRow->setContentsMargins(0, 0, 0, 0);
    targetRow->addWidget(optPrinter);
    targetRow->addWidget(optFile);
    targetRow->addWidget(optScreen);
    targetRow->addStretch(1);
    // One button has to be on from the start: with none on, GetOutputTo would answer 2, the
    // screen.
    optPrinter->setChecked(true);

    cmdLoad = MakeButton(this, "cmdLoad");
    cmdSave = MakeButton(this, "cmdSave");
    cmdOptions = MakeButton(this, "cmdOptions");
    cmdOK = MakeButton(this, "cmdOK");
    cmdCancel = MakeButton(this, "cmdCancel");
    cmdHelp = MakeButton(this, "cmdHelp");

    // The path label is bold, and so is the font its shortening measures with.
    QFont bold = font();
    bold.setBold(true);
    lblPath->setFont(bold);
    lblPath->setAcceptDrops(true);
    // The least width is measured in the bold font, and the two labels below copy it, so the three
    // values ask for the same column width.
    lblPath->setMinimumWidth(QFontMetrics(bold).averageCharWidth() * kValueCharacters);
    lblFilter->setMinimumWidth(lblPath->minimumWidth());
    lblFormat->setMinimumWidth(lblPath->minimumWidth());

    // Four rows of label, value and button, then the two rows of three buttons under the
    // value and button columns.
    auto* grid = new QGridLayout(this);
    const std::array<std::array<QWidget*, 3>, 3> rows{{{Label1, lblPath, cmdBrowse},
                                                       {Label3, lblFilter, cmdFilter},
                                                       {Label2, lblFormat, cmdFormat}}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) grid->addWidget(rows[row][column], row, column);
    }
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(fraTo, 3, 1, 1, 2);
    // Row 4 holds no widget: it is a gap of half a text line between the settings and the two
    // button rows in row 5.
    grid->setRowMinimumHeight(4, fontMetrics().height() / 2);

    auto* buttons = new QGridLayout;
    const std::array<std::array<QPushButton*, 3>, 2> buttonRows{{{cmdLoad, cmdSave, cmdOptions},
                                                                 {cmdOK, cmdCancel, cmdHelp}}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            buttons->addWidget(buttonRows[row][column], row, column);
            buttons->setColumnStretch(column, 1);
        }
    }
    buttons->setRowMinimumHeight(1, cmdOK->sizeHint().height());
    grid->addLayout(buttons, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // The empty row 6 takes the spare height, so the rows above stay together at the top when the
    // window grows.
    grid->setRowStretch(6, 1);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmMain::cmdBrowse_Click);
    connect(cmdFilter, &QPushButton::clicked, this, &frmMain::cmdFilter_Click);
    connect(cmdFormat, &QPushButton::clicked, this, &frmMain::cmdFormat_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &frmMain::cmdOptions_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmMain::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMain::cmdSave_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMain::cmdOK_Click);
    // Cancel goes through closeEvent like the window's own close button, so it saves the settings
    // too and is refused during a run.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMain::cmdHelp_Click);
    connect(lblPath, &FittedLabel::pathDropped, this, &frmMain::lblPath_Dropped);
    // F1 opens the help whichever control has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &frmMain::cmdHelp_Click);
}

// The numbers are indexes into messages_, which Load fills just before this call. BuildControls
// runs too early for them, so it leaves the controls without text.
void frmMain::SetCaptions() {
    const auto caption = [this](int index) { return ToQt(messages_[index]); };
    Label1->setText(caption(0));
    Label3->setText(caption(1));
    Label2->setText(caption(2));
    Label4->setText(caption(3));
    cmdBrowse->setText(caption(4));
    cmdBrowse->setToolTip(PlainToolTip(caption(64)));
    cmdFilter->setText(caption(5));
    cmdFormat->setText(caption(6));
    optPrinter->setText(caption(7));
    optFile->setText(caption(8));
    optScreen->setText(caption(9));
    cmdLoad->setText(caption(10));
    cmdSave->setText(caption(11));
    cmdOptions->setText(caption(12));
    cmdOK->setText(caption(13));
    cmdCancel->setText(caption(14));
    cmdHelp->setText(caption(15));
}

// Returns nothing when the program can go on, or the exit status when the command line had an
// error. The order matters: the settings come first because LoadMessages takes them, the command
// line then changes the loaded values, and the labels are built last from the result.
std::optional<int> frmMain::Load(const ApplyCommandLine& applyCommandLine) {
    // A store that cannot be read gives the defaults, as a missing one does.
    (void)store_.Load();
    (void)storage_->LoadAllSettings();
    lang::LoadedMessages loaded = lang::LoadMessages(settings_, services_.dataDir);
    messages_ = std::move(loaded.messages);
    helpFile_ = std::move(loaded.helpFile);
    SetCaptions();

    CommandLineOutcome outcome;
    if (applyCommandLine) outcome = applyCommandLine(StartSettings{settings_, run_, *storage_, messages_, locale_});
    if (outcome.errorText) {
        // The error goes to the terminal as well as to a message box, so a start from a shell
        // leaves a trace there.
        WriteStandardError(*outcome.errorText);
        dialogs_->Tell(nullptr, QMessageBox::Warning, MessageText(*outcome.errorText).trimmed());
        return outcome.exitStatus;
    }
    if (outcome.typeGiven) {
        // A PDF file is a file target here: its save dialog comes with PDF preselected.
        if (run_.OutputKind == settings::kOutputPdf) settings_.OutputTo = 1;
        // Keeps the type for the save dialog that cmdOK_Click opens; SetOutputTo then shows the
        // matching target on the buttons.
        outputType_ = TypeOfOutputKind(run_.OutputKind);
        SetOutputTo(settings_.OutputTo);
    }
    if (outcome.outputGiven) outputName_ = run_.OutputFileName;
    MakePathLabel();
    MakeFilterLabel();
    MakeFormatLabel();

    // Without a printer the file target is selected. This comes after the command line has been
    // applied and so replaces its target. Just the button changes here; settings_.OutputTo follows
    // when GetOutputTo is next read.
    if (!services_.printerInstalled()) SetOutputTo(1);
    MakeFilterLabel();
    MakeFormatLabel();
    UpdateListFileButtons();
    cmdOK->setFocus();
    return std::nullopt;
}

void frmMain::closeEvent(QCloseEvent* event) {
    // listing_ is set from StartRun until RunEnded moves it away, so it tells whether a run is
    // still going.
    if (listing_) {
        // The run's progress dialog ends it; the window stays until then.
        event->ignore();
        return;
    }
    // The buttons, not settings_, hold the current target, so it is copied before saving.
    settings_.OutputTo = GetOutputTo();
    // A failed save is reported but does not keep the window open.
    if (const kartolin::Status saved = storage_->SaveAllSettings(); !saved) {
        dialogs_->Tell(this, QMessageBox::Warning, ToQt(saved.error().message));
    }
    event->accept();
}

void frmMain::MakeFilterLabel() {
    const QString text = ToQt(output::FilterDescription(settings_, messages_, locale_));
    lblFilter->SetContent(text, FittedLabel::Fit::End);
    // The tooltip carries the whole text, as the label may show it shortened.
    lblFilter->setToolTip(PlainToolTip(text));
}

void frmMain::MakeFormatLabel() {
    // The index is the style, the value its message number: style 0 shows message 24, style 5
    // message 135 and style 6 message 144.
    static constexpr std::array<int, 7> kStyleMessages{24, 25, 26, 27, 28, 135, 144};
    const int32_t style = settings_.Format;
    // A style outside 0 to 6 leaves the label as it was rather than reading past the table.
    if (style < 0 || style >= static_cast<int32_t>(kStyleMessages.size())) return;
    const QString text = ToQt(messages_[kStyleMessages[static_cast<std::size_t>(style)]]);
    lblFormat->SetContent(text, FittedLabel::Fit::End);
    lblFormat->setToolTip(PlainToolTip(text));
}

// The text depends on the style as well as on the path: with the kListFile style a fixed message
// stands in place of the folder. Call this again after either of them changes.
void frmMain::MakePathLabel() {
    if (settings_.Format == settings::kListFile) {
        lblPath->SetContent(ToQt(messages_[144]), FittedLabel::Fit::Whole);
        return;
    }
    const QString path = ToQt(settings_.Path);
    lblPath->SetContent(path, FittedLabel::Fit::Path);
    lblPath->setToolTip(PlainToolTip(path));
}

// Turning one button on turns the others off through their group. Any value other than 0, 1 or 2
// keeps the current choice.
void frmMain::SetOutputTo(int32_t value) {
    switch (value) {
        case 0: optPrinter->setChecked(true); break;
        case 1: optFile->setChecked(true); break;
        case 2: optScreen->setChecked(true); break;
        default: break;
    }
}

// The inverse of SetOutputTo; whatever is neither printer nor file counts as the screen.
int32_t frmMain::GetOutputTo() const {
    if (optPrinter->isChecked()) return 0;
    if (optFile->isChecked()) return 1;
    return 2;
}

// Folder, filter and style cannot be changed by button while the style is kListFile. A drop on
// lblPath or loading a filter file still works and can bring the buttons back, so this must run
// after each of those.
void frmMain::UpdateListFileButtons() {
    const bool enabled = settings_.Format != settings::kListFile;
    cmdBrowse->setEnabled(enabled);
    cmdFilter->setEnabled(enabled);
    cmdFormat->setEnabled(enabled);
}

}  // namespace kartolin::ui
