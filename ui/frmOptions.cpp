/*
 * Runs the Options dialog: it copies the settings into the controls, checks what was typed and
 * writes it back on OK. Form_Load fills the pages; cmdOK_Click calls CheckNumbers, then
 * CheckMargins, and stores the values when both agree. The chosen fonts wait in members until
 * then, but the margin unit goes into the shared settings at once, so reject puts the old one
 * back. MarginsEdited decides whether OK has to measure the printer. Both ways of closing pass
 * through done, which remembers the current tab.
 */
#include "ui/frmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <limits>
#include <optional>
#include <utility>

#include "printer/PrintLayout.h"
#include "ui/frmPrinter.h"
#include "text/FileRoutines.h"
#include "settings/ValueCodec.h"
#include "lang/LanguageList.h"
#include "ui/widgets/ClickablePicture.h"
#include "ui/widgets/KeyPreview.h"
#include "ui/widgets/NumberText.h"
#include "ui/widgets/Pictures.h"

namespace kartolin::ui {

namespace {

// The hourglass while the dialog measures the printer or saves.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each one set must be restored once. Tying the pair
    // to an object's lifetime does that on every way out, and the deleted copies prevent a second
    // restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Font sizes are stored as whole points in 16 bits. The size is rounded and then held between 1
// and 32767: 11.4 gives 11, and 0.2 or a negative size gives 1.
int16_t FontPoints(double points) {
    const double rounded = RoundHalfEven(points);
    return static_cast<int16_t>(text::Clamp(rounded, 1.0, static_cast<double>(std::numeric_limits<int16_t>::max())));
}

}  // namespace

frmOptions::frmOptions(DialogContext& ctx, printer::PageSurface& surface, std::string dataDir,
                       FontChooser chooseFont, QWidget* parent)
    : QDialog(parent), ctx_(ctx), surface_(surface), dataDir_(std::move(dataDir)), chooseFont_(std::move(chooseFont)) {
    setWindowTitle(QStringLiteral("Kartolin - Options"));
    BuildControls();
    connect(cmdBrowse, &QPushButton::clicked, this, &frmOptions::cmdBrowse_Click);
    connect(cmdPrinter, &QPushButton::clicked, this, &frmOptions::cmdPrinter_Click);
    // Switching the unit makes both buttons send toggled, one going off and one coming on; just
    // the one coming on sets the unit.
    connect(optInches, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowMarginUnit(true);
    });
    connect(optMilimeter, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowMarginUnit(false);
    });
    for (QLineEdit* margin : {txtLeft, txtRight, txtTop, txtBottom}) {
        // Any change of text counts, including the ones Form_Load makes itself, which is why it
        // clears the flag at its end.
        connect(margin, &QLineEdit::textChanged, this, [this] { MarginsEdited = true; });
    }
    Form_Load();
    keys_ = std::make_unique<KeyPreview>(this, [this](QKeyEvent& key) { return Form_KeyDown(key); });
}

// Defined here, where KeyPreview is a complete type, since the pointer in keys_ needs that to
// delete it.
frmOptions::~frmOptions() = default;

// Tabs count from 1 here and in the store, but from 0 in the tab widget.
int frmOptions::CurrentTab() const { return TabStrip->currentIndex() + 1; }

void frmOptions::SelectTab(int tab) {
    // A number out of range selects the nearest tab: 0 gives the first one.
    TabStrip->setCurrentIndex(text::Clamp(tab, 1, kOptionTabs) - 1);
}

void frmOptions::Form_Load() {
    SetCaptions();

    // The tab of the last visit; a value that is not a whole number opens the first tab.
    const std::string lastTab = ctx_.store.Get(settings::kStoreSection, kLastTabKey).value_or("1");
    const int64_t tab = ParseWholeNumber(lastTab).value_or(1);
    // The limit is applied while the number still has 64 bits, so a huge stored value cannot wrap
    // when it becomes an int.
    SelectTab(static_cast<int>(text::Clamp<int64_t>(tab, 1, kOptionTabs)));

    const settings::Settings& s = ctx_.settings;
    txtViewer->setText(ToQt(s.TextViewer));
    txtWidth->setText(QString::number(s.TextWidth));
    txtHeight->setText(QString::number(s.TextHeight));
    // A stored index without an item shows the first pattern.
    cmbDate->setCurrentIndex(s.DateFormat >= 0 && s.DateFormat < cmbDate->count() ? s.DateFormat : 0);
    // This must be read before a unit button is checked, because the toggled handler writes to the
    // same setting.
    InchesAtLoad = s.Inches;
    (s.Inches ? optInches : optMilimeter)->setChecked(true);
    // Needed even after the line above: a button that was already on sends no signal, and the unit
    // labels would stay without text.
    ShowMarginUnit(s.Inches);
    chkExit->setChecked(s.ExitWhenDone);
    chkFF->setChecked(s.FilesFirst);
    chkEmptyDirs->setChecked(s.EmptyDirs);
    lblPrinter->setText(ToQt(s.PrinterName));
    // The margins are written with the same locale that CheckNumbers and cmdOK_Click later use to
    // read them.
    txtLeft->setText(ToQt(FormatSingle(s.MarginLeft, ctx_.locale)));
    txtRight->setText(ToQt(FormatSingle(s.MarginRight, ctx_.locale)));
    txtTop->setText(ToQt(FormatSingle(s.MarginTop, ctx_.locale)));
    txtBottom->setText(ToQt(FormatSingle(s.MarginBottom, ctx_.locale)));
    (s.Portrait ? optPort : optLand)->setChecked(true);
    txtCopies->setText(QString::number(s.PrinterCopies));

    // The fonts are edited in these copies, so Cancel drops a new choice simply by not writing
    // them back.
    ChosenFontName = s.FontName;
    ChosenFontSize = s.FontSize;
    ChosenFontNameHF = s.FontNameHF;
    ChosenFontSizeHF = s.FontSizeHF;
    ShowFontLabels();
    chkFontHF->setChecked(s.Font80HF);
    // Called directly, because a box whose state did not change sends no signal.
    chkFontHF_Click();

    txtHeader->setText(ToQt(s.Header));
    txtFooter->setText(ToQt(s.Footer));

    const lang::LanguageList languages = lang::ListLanguages(dataDir_, s.Language);
    cmbLang->clear();
    // LanguageFiles runs parallel to the list items, so that an item's number finds its file in
    // cmdOK_Click.
    LanguageFiles.clear();
    for (const lang::LanguageItem& item : languages.items) {
        const QPixmap flag = FlagPicture(item.picture);
        cmbLang->addItem(flag.isNull() ? QIcon() : QIcon(flag), ToQt(item.name), ToQt(item.key));
        LanguageFiles.push_back(item.file);
    }
    LanguageCount = static_cast<int>(LanguageFiles.size());
    cmbLang->setCurrentIndex(languages.selected);

    // This has to stay last: filling the margin boxes above has set the flag, and OK would
    // otherwise check margins that nobody touched.
    MarginsEdited = false;
}

// Returns true when the key has been dealt with here. F1 opens the help, Ctrl+Tab goes one tab
// forward and Ctrl+Shift+Tab one back.
bool frmOptions::Form_KeyDown(QKeyEvent& key) {
    if (key.key() == Qt::Key_F1) {
        cmdHelp_Click();
        return true;
    }
    // Other modifier bits, such as the keypad's, are masked out so that the exact comparisons
    // below still match.
    const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (!tab) return false;
    int step = 0;
    if (mods == Qt::ControlModifier && key.key() == Qt::Key_Tab) step = 1;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) step = -1;
    // Plain Tab and Shift+Tab are left alone and go on moving the focus.
    if (step == 0) return false;
    const int n = CurrentTab();
    // The step wraps around at both ends. Back from tab 1 gives 1 - 1 - 1 = -1, which PositiveMod
    // turns into the last index; forward from the last tab gives index 0, so tab 1.
    SelectTab(static_cast<int>(text::PositiveMod(n - 1 + step, kOptionTabs)) + 1);
    return true;
}

// Changes the setting at once, not just the labels, so that the measuring in CheckMargins works in
// the unit on display. The numbers in the boxes stay as they are.
void frmOptions::ShowMarginUnit(bool inches) {
    ctx_.settings.Inches = inches;
    for (QLabel* unit : LabelMM) unit->setText(Message(ctx_, inches ? 103 : 104));
}

void frmOptions::ShowFontLabels() {
    const auto text = [this](const std::string& name, int16_t size) {
        return ToQt(name) + QStringLiteral(", ") + QString::number(size) + u' ' + Message(ctx_, 99);
    };
    lblFont->setText(text(ChosenFontName, ChosenFontSize));
    lblFontHF->setText(text(ChosenFontNameHF, ChosenFontSizeHF));
}

// The header and footer font can be chosen just while the box is off. A font chosen before is
// kept, not cleared, when the box is ticked.
void frmOptions::chkFontHF_Click() {
    const bool own = !chkFontHF->isChecked();
    lblFontHF->setEnabled(own);
    cmdFontHF->setEnabled(own);
}

void frmOptions::cmdFont_Click() {
    // Without a chooser the button does nothing, and a cancelled choice keeps the current font.
    if (!chooseFont_) return;
    const auto chosen = chooseFont_(this, FontChoice{ChosenFontName, static_cast<double>(ChosenFontSize)});
    if (!chosen) return;
    ChosenFontName = chosen->name;
    ChosenFontSize = FontPoints(chosen->points);
    ShowFontLabels();
}

void frmOptions::cmdFontHF_Click() {
    if (!chooseFont_) return;
    const auto chosen = chooseFont_(this, FontChoice{ChosenFontNameHF, static_cast<double>(ChosenFontSizeHF)});
    if (!chosen) return;
    ChosenFontNameHF = chosen->name;
    ChosenFontSizeHF = FontPoints(chosen->points);
    ShowFontLabels();
}

void frmOptions::cmdBrowse_Click() {
    // Where the current viewer lies, else where programs are kept. Programs on Linux have
    // no common extension: every file is offered.
    QString start = QStringLiteral("/usr/bin");
    // A bare program name has no folder to start from and keeps /usr/bin; "/opt/app/view" starts
    // in "/opt/app" if that folder exists.
    const QFileInfo current(txtViewer->text());
    if (current.isAbsolute() && current.dir().exists()) start = current.absolutePath();
    if (const auto path = ctx_.dialogs.OpenFile(this, start, {QStringLiteral("All files (*)")})) txtViewer->setText(*path);
}

// A failed query counts as no printers, so cmdPrinter_Click shows its message and CheckMargins
// lets the margins pass.
std::size_t frmOptions::InstalledPrinterCount() const {
    const auto printers = surface_.InstalledPrinters();
    return printers.ok() ? printers->size() : 0;
}

void frmOptions::cmdPrinter_Click() {
    if (InstalledPrinterCount() == 0) {
        ctx_.dialogs.Tell(this, QMessageBox::Warning, MessageText(ctx_.messages[100]));
        return;
    }
    ui::frmPrinter printer(ctx_, surface_, this);
    printer.exec();
    // The name is read back however the printer dialog was closed, so the label agrees with the
    // settings.
    lblPrinter->setText(ToQt(ctx_.settings.PrinterName));
    // The printer may have changed: OK compares the margins with it again.
    MarginsEdited = true;
}

// Brings the page holding the field to the front first; otherwise the message would be about a box
// the user cannot see. The index in Frame is also the tab's index.
void frmOptions::Refuse(const std::string& text, QWidget* field) {
    for (int i = 0; i < kOptionTabs; ++i) {
        if (Frame[static_cast<std::size_t>(i)]->isAncestorOf(field)) TabStrip->setCurrentIndex(i);
    }
    RefuseInput(ctx_, this, text, field);
}

// Stops at the first bad field and changes no setting. A margin must parse as a number; for width
// and height just the range is tested.
bool frmOptions::CheckNumbers() {
    const std::pair<QLineEdit*, QLabel*> margins[] = {
        {txtLeft, Label27}, {txtRight, Label14}, {txtTop, Label26}, {txtBottom, Label25}};
    for (const auto& [box, label] : margins) {
        if (!settings::codec::ParseFloat(FromQt(box->text()), ctx_.locale)) {
            Refuse("The margin \"" + FromQt(WithoutAccessKey(label->text())) + "\" must be a number, such as " +
                       FormatSingle(12.5f, ctx_.locale) + ".",
                   box);
            return false;
        }
    }
    for (QLineEdit* box : {txtWidth, txtHeight}) {
        const double value = RoundHalfEven(LeadingNumber(FromQt(box->text())));
        // cmdOK_Click casts these values to 32 bits without a further test, so a number outside
        // that range has to be stopped here.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            Refuse("The number \"" + FromQt(box->text()) + "\" is too large. Type a whole number, such as 80.", box);
            return false;
        }
    }
    return true;
}

// Compares the margins with the least ones the printer's layout gives and returns true when OK may
// go on. With no printer installed, or with margins and printer untouched, there is nothing to
// compare.
bool frmOptions::CheckMargins() {
    if (InstalledPrinterCount() == 0 || !MarginsEdited) return true;

    settings::Settings& s = ctx_.settings;
    printer::PrintLayout layout;
    {
        // Measuring can take a moment; the question below comes with the normal pointer.
        WaitCursor wait;
        const bool portrait = s.Portrait;
        // The layout must be measured for the orientation on display, but that is not accepted
        // yet. The setting is swapped for the call and put back, so a later Cancel does not keep
        // it.
        s.Portrait = optPort->isChecked();
        printer::PreparePrinter(s, surface_, layout);
        s.Portrait = portrait;
    }

    const auto read = [this](QLineEdit* box) {
        return settings::codec::ParseFloat(FromQt(box->text()), ctx_.locale).value_or(0.0f);
    };
    const std::array<std::pair<QLineEdit*, float>, 4> margins{{{txtLeft, layout.OffsetLeft},
                                                               {txtRight, layout.OffsetRight},
                                                               {txtTop, layout.OffsetTop},
                                                               {txtBottom, layout.OffsetBottom}}};
    bool tooSmall = false;
    // A margin equal to the printer's offset passes; just a smaller one brings up the question.
    for (const auto& [box, offset] : margins) tooSmall = tooSmall || read(box) < offset;
    if (!tooSmall) return true;

    const QMessageBox::StandardButton answer =
        ctx_.dialogs.Ask(this, QMessageBox::Question, MessageText(ctx_.messages[101] + "\r\n" + ctx_.messages[102]),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // No accepts the small margins as typed. Cancel returns to the dialog with nothing changed,
    // and Yes goes on to raise them.
    if (answer == QMessageBox::No) return true;
    if (answer != QMessageBox::Yes) return false;

    // Raised margins are rounded in steps of a hundredth of an inch or of a whole millimetre,
    // depending on the unit on display.
    const float step = s.Inches ? 0.01f : 1.0f;
    for (const auto& [box, offset] : margins) {
        if (read(box) < offset) {
            const auto raised = static_cast<float>(text::RoundToStep(offset, step, 1));
            // Setting the text also keeps MarginsEdited on, so the next OK does not skip the
            // comparison.
            box->setText(ToQt(FormatSingle(raised, ctx_.locale)));
        }
    }
    // The dialog stays open with the new values; the next OK checks them again.
    TabStrip->setCurrentWidget(Frame[1]);
    return false;
}

void frmOptions::cmdOK_Click() {
    // Both checks come before the first value is stored, so a refused OK leaves the fields below
    // unwritten.
    if (!CheckNumbers()) return;
    if (!CheckMargins()) return;

    settings::Settings& s = ctx_.settings;
    s.TextViewer = FromQt(txtViewer->text());
    s.TextWidth = static_cast<int32_t>(RoundHalfEven(LeadingNumber(FromQt(txtWidth->text()))));
    s.TextHeight = static_cast<int32_t>(RoundHalfEven(LeadingNumber(FromQt(txtHeight->text()))));
    // A list with no selection has index -1, which is stored as 0.
    s.DateFormat = static_cast<int16_t>(std::max(cmbDate->currentIndex(), 0));
    ShowMarginUnit(optInches->isChecked());
    s.ExitWhenDone = chkExit->checkState() != Qt::Unchecked;
    s.FilesFirst = chkFF->checkState() != Qt::Unchecked;
    s.EmptyDirs = chkEmptyDirs->checkState() != Qt::Unchecked;
    const auto margin = [this](QLineEdit* box) {
        return settings::codec::ParseFloat(FromQt(box->text()), ctx_.locale).value_or(0.0f);
    };
    s.MarginLeft = margin(txtLeft);
    s.MarginRight = margin(txtRight);
    s.MarginTop = margin(txtTop);
    s.MarginBottom = margin(txtBottom);
    s.Portrait = optPort->isChecked();
    // Copies are never refused but brought into range: 0 becomes 1 and 5000 becomes 999.
    const double copies = text::Clamp(LeadingNumber(FromQt(txtCopies->text())), 1.0, 999.0);
    s.PrinterCopies = static_cast<int16_t>(RoundHalfEven(copies));
    s.FontName = ChosenFontName;
    s.FontSize = ChosenFontSize;
    s.FontNameHF = ChosenFontNameHF;
    s.FontSizeHF = ChosenFontSizeHF;
    s.Font80HF = chkFontHF->checkState() != Qt::Unchecked;
    s.Header = FromQt(txtHeader->text());
    s.Footer = FromQt(txtFooter->text());
    const int k = cmbLang->currentIndex();
    // With no language selected the setting keeps its old value.
    if (LanguageCount > 0 && k >= 0 && k < LanguageCount) {
        // The item's key is "K" + its number in the list.
        const auto number = ParseWholeNumber(FromQt(cmbLang->itemData(k).toString()).substr(1));
        // For the key "K3" the number is 3, and LanguageFiles[3] becomes the language. The range
        // is tested again because the number comes from the key and not from the row.
        if (number && *number >= 0 && *number < LanguageCount) s.Language = LanguageFiles[static_cast<std::size_t>(*number)];
    }

    // The optional lets the hourglass end before a failure is reported, so the message comes with
    // the normal pointer.
    std::optional<WaitCursor> wait;
    wait.emplace();
    kartolin::Status saved = ctx_.storage.SaveOptions();
    kartolin::Status printerSaved = ctx_.storage.SavePrinterSettings();
    wait.reset();
    // Both groups are saved even if the first one fails, and the first error is the one reported.
    // The dialog closes either way, and the new values stay in the shared settings.
    ReportSaveFailure(ctx_, this, saved.ok() ? printerSaved : saved);
    accept();
}

void frmOptions::cmdCancel_Click() { reject(); }

void frmOptions::cmdHelp_Click() {
    if (ctx_.showHelp) ctx_.showHelp();
}

// Escape and the window's close button arrive here as well as Cancel, so each of them undoes a
// change of unit.
void frmOptions::reject() {
    ctx_.settings.Inches = InchesAtLoad;
    QDialog::reject();
}

// Runs after accept as well as after reject, so the tab is remembered even when the options are
// cancelled. Form_Load reads it back under the same key.
void frmOptions::done(int result) {
    ctx_.store.Set(settings::kStoreSection, kLastTabKey, std::to_string(CurrentTab()));
    // Only the tab is lost when the store cannot be written; nothing to tell the user.
    (void)ctx_.store.Save();
    QDialog::done(result);
}

}  // namespace kartolin::ui
