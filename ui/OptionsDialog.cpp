/*
 * Fills an options window from the program's settings, checks what was typed, and on OK writes it
 * back and saves it. The constructor builds the controls, connects them and then loads the values;
 * from there most choices live in the widgets and the chosen-font members. OK runs three checks in
 * turn, and a failing one leaves the window open with the choices uncopied. The margin unit is
 * different: it goes into the shared settings at once, and Cancel puts the old one back. Both ways
 * of closing pass through done, which stores the open tab.
 */
#include "ui/OptionsDialog.h"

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

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "printer/PaperSize.h"
#include "printer/PrintLayout.h"
#include "ui/PrinterDialog.h"
#include "text/FileRoutines.h"
#include "settings/ValueCodec.h"
#include "lang/LanguageList.h"
#include "ui/widgets/ClickablePicture.h"
#include "ui/widgets/KeyPreview.h"
#include "ui/widgets/KeyboardOrder.h"
#include "ui/widgets/NumberText.h"
#include "ui/widgets/Pictures.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {

// The hourglass while the dialog measures the printer or saves.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs one restore; a copy would restore
    // once too often.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Rounding comes before the limits: 0.4 becomes 0 and is then raised to 1, and 40000 is cut to
// 32767 so that it fits the 16-bit field.
int16_t FontPoints(double points) {
    const double rounded = RoundHalfEven(points);
    return static_cast<int16_t>(text::Clamp(rounded, 1.0, static_cast<double>(std::numeric_limits<int16_t>::max())));
}

}  // namespace

// The connections need the widgets BuildControls makes, and LoadSettings comes after them because
// it clears the flag the margin connections set. The context and the surface are held by
// reference, so both must outlive the dialog.
OptionsDialog::OptionsDialog(DialogContext& ctx, printer::PageSurface& surface, std::string dataDir,
                             FontChooser chooseFont, QWidget* parent)
    : QDialog(parent), ctx_(ctx), surface_(surface), dataDir_(std::move(dataDir)), chooseFont_(std::move(chooseFont)) {
    setWindowTitle(QStringLiteral("Kartolin - Options"));
    BuildControls();
    connect(browseButton_, &QPushButton::clicked, this, &OptionsDialog::browseViewer);
    connect(printerButton_, &QPushButton::clicked, this, &OptionsDialog::choosePrinter);
    connect(inchesOption_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowMarginUnit(true);
    });
    connect(millimetresOption_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowMarginUnit(false);
    });
    // textChanged also fires for setText from code, so loading the boxes sets the flag just as
    // typing does.
    for (QLineEdit* margin : {marginLeftEdit_, marginRightEdit_, marginTopEdit_, marginBottomEdit_}) {
        connect(margin, &QLineEdit::textChanged, this, [this] { marginsEdited_ = true; });
    }
    LoadSettings();
    EnterAtChecked(*unitGroup_);
    EnterAtChecked(*orientationGroup_);
    MakeOkTheDefault(*this, *okButton_);
    keys_ = std::make_unique<KeyPreview>(this, [this](QKeyEvent& key) { return HandleKey(key); });
}

OptionsDialog::~OptionsDialog() = default;

int OptionsDialog::CurrentTab() const { return tabs_->currentIndex() + 1; }

void OptionsDialog::SelectTab(int tab) {
    // Tabs count from 1, the widget from 0. A number outside 1 to 5 goes to the nearest end: 0
    // gives index 0 and 9 gives index 4, so the array access below stays in range.
    const int index = text::Clamp(tab, 1, kOptionTabs) - 1;
    tabs_->setCurrentIndex(index);
    firstFields_[static_cast<std::size_t>(index)]->setFocus();
}

void OptionsDialog::LoadSettings() {
    SetCaptions();

    // The tab of the last visit; a value that is not a whole number opens the first tab.
    const std::string lastTab = ctx_.store.Get(settings::kStoreSection, kLastTabKey).value_or("1");
    const int64_t tab = ParseWholeNumber(lastTab).value_or(1);
    // Limited while still 64 bits wide, so a huge stored number ends at tab 5 instead of being cut
    // down to some other int.
    SelectTab(static_cast<int>(text::Clamp<int64_t>(tab, 1, kOptionTabs)));

    const settings::Settings& s = ctx_.settings;
    viewerEdit_->setText(ToQt(s.TextViewer));
    widthEdit_->setText(QString::number(s.TextWidth));
    heightEdit_->setText(QString::number(s.TextHeight));
    // A stored index without an item shows the first pattern.
    dateFormatCombo_->setCurrentIndex(s.DateFormat >= 0 && s.DateFormat < dateFormatCombo_->count() ? s.DateFormat : 0);
    // Taken before the radio buttons are set, since their slots write Inches; reject puts this
    // value back.
    inchesAtLoad_ = s.Inches;
    (s.Inches ? inchesOption_ : millimetresOption_)->setChecked(true);
    ShowMarginUnit(s.Inches);
    exitWhenDoneCheck_->setChecked(s.ExitWhenDone);
    filesFirstCheck_->setChecked(s.FilesFirst);
    emptyDirsCheck_->setChecked(s.EmptyDirs);
    printerLabel_->setText(ToQt(s.PrinterName));
    marginLeftEdit_->setText(ToQt(FormatSingle(s.MarginLeft, ctx_.locale)));
    marginRightEdit_->setText(ToQt(FormatSingle(s.MarginRight, ctx_.locale)));
    marginTopEdit_->setText(ToQt(FormatSingle(s.MarginTop, ctx_.locale)));
    marginBottomEdit_->setText(ToQt(FormatSingle(s.MarginBottom, ctx_.locale)));
    (s.Portrait ? portraitOption_ : landscapeOption_)->setChecked(true);
    copiesEdit_->setText(QString::number(s.PrinterCopies));
    paperBox_->clear();
    paperBox_->addItem(ToQt(ctx_.messages[lang::Msg::PaperFromLocale]), QString());
    for (const printer::Paper& paper : printer::Papers()) paperBox_->addItem(ToQt(paper.name), ToQt(paper.name));
    const std::optional<printer::Paper> stored = printer::PaperNamed(s.PaperSize);
    paperBox_->setCurrentIndex(stored ? std::max(0, paperBox_->findData(ToQt(stored->name))) : 0);

    chosenFontName_ = s.FontName;
    chosenFontSize_ = s.FontSize;
    chosenHeaderFooterFontName_ = s.FontNameHF;
    chosenHeaderFooterFontSize_ = s.FontSizeHF;
    ShowFontLabels();
    smallHeaderFooterFontCheck_->setChecked(s.Font80HF);
    // A new check box is off, so loading false emits no toggled signal; this call sets the label
    // and button in that case too.
    updateHeaderFooterFont();

    headerEdit_->setText(ToQt(s.Header));
    footerEdit_->setText(ToQt(s.Footer));

    const lang::LanguageList languages = lang::ListLanguages(dataDir_, s.Language);
    languageCombo_->clear();
    languageFiles_.clear();
    for (const lang::LanguageItem& item : languages.items) {
        const QPixmap flag = FlagPicture(item.picture);
        languageCombo_->addItem(flag.isNull() ? QIcon() : QIcon(flag), ToQt(item.name), ToQt(item.key));
        languageFiles_.push_back(item.file);
    }
    languageCount_ = static_cast<int>(languageFiles_.size());
    languageCombo_->setCurrentIndex(languages.selected);

    // Last, because the setText calls above raised the flag. Margins nobody touched are then not
    // measured against the printer on OK.
    marginsEdited_ = false;
}

// True means the key was dealt with, false leaves it to normal handling. F1 counts with any
// modifier, and a plain Tab falls through so that it still moves the focus.
bool OptionsDialog::HandleKey(QKeyEvent& key) {
    if (key.key() == Qt::Key_F1) {
        showHelp();
        return true;
    }
    const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (!tab) return false;
    int step = 0;
    if (mods == Qt::ControlModifier && key.key() == Qt::Key_Tab) step = 1;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) step = -1;
    if (step == 0) return false;
    const int n = CurrentTab();
    // Wraps at both ends, counting from 0: forward from tab 5, 5 - 1 + 1 = 5 becomes 0, which is
    // tab 1; back from tab 1, -1 becomes 4, which is tab 5.
    SelectTab(static_cast<int>(text::PositiveMod(n - 1 + step, kOptionTabs)) + 1);
    return true;
}

// Writes straight into the shared settings, so CheckMargins, which hands them to the measurement,
// sees the unit on screen. The numbers in the margin boxes are not converted; their unit labels
// alone change.
void OptionsDialog::ShowMarginUnit(bool inches) {
    ctx_.settings.Inches = inches;
    for (QLabel* unit : marginUnitLabels_) unit->setText(Message(ctx_, inches ? Msg::InchUnit : Msg::MillimeterUnit));
}

void OptionsDialog::ShowFontLabels() {
    const auto text = [this](const std::string& name, int16_t size) {
        return ToQt(name) + QStringLiteral(", ") + QString::number(size) + u' ' + Message(ctx_, Msg::PointsUnit);
    };
    listingFontLabel_->setText(text(chosenFontName_, chosenFontSize_));
    headerFooterFontLabel_->setText(text(chosenHeaderFooterFontName_, chosenHeaderFooterFontSize_));
}

// A ticked small-font box greys out the label and button of the separate font, but the chosen font
// is kept for when the box is cleared.
void OptionsDialog::updateHeaderFooterFont() {
    const bool own = !smallHeaderFooterFontCheck_->isChecked();
    headerFooterFontLabel_->setEnabled(own);
    headerFooterFontButton_->setEnabled(own);
}

// Starts the chooser at the pending font, not the stored one, so a second visit continues from the
// first. Leaving without a choice changes nothing.
void OptionsDialog::chooseListingFont() {
    if (!chooseFont_) return;
    const auto chosen = chooseFont_(this, FontChoice{chosenFontName_, static_cast<double>(chosenFontSize_)});
    if (!chosen) return;
    chosenFontName_ = chosen->name;
    chosenFontSize_ = FontPoints(chosen->points);
    ShowFontLabels();
}

void OptionsDialog::chooseHeaderFooterFont() {
    if (!chooseFont_) return;
    const auto chosen =
        chooseFont_(this, FontChoice{chosenHeaderFooterFontName_, static_cast<double>(chosenHeaderFooterFontSize_)});
    if (!chosen) return;
    chosenHeaderFooterFontName_ = chosen->name;
    chosenHeaderFooterFontSize_ = FontPoints(chosen->points);
    ShowFontLabels();
}

void OptionsDialog::browseViewer() {
    // Where the current viewer lies, else where programs are kept. Programs on Linux have
    // no common extension: every file is offered.
    QString start = QStringLiteral("/usr/bin");
    const QFileInfo current(viewerEdit_->text());
    if (current.isAbsolute() && current.dir().exists()) start = current.absolutePath();
    const QStringList types{Message(ctx_, Msg::AllFilesType) + QStringLiteral(" (*)")};
    if (const auto path = ctx_.dialogs.OpenFile(this, start, types)) viewerEdit_->setText(*path);
}

std::size_t OptionsDialog::InstalledPrinterCount() const {
    const auto printers = surface_.InstalledPrinters();
    return printers.ok() ? printers->size() : 0;
}

void OptionsDialog::choosePrinter() {
    if (InstalledPrinterCount() == 0) {
        ctx_.dialogs.Tell(this, QMessageBox::Warning, MessageText(ctx_.messages[Msg::NoPrinterInstalled]));
        return;
    }
    ui::PrinterDialog printer(ctx_, surface_, this);
    printer.exec();
    printerLabel_->setText(ToQt(ctx_.settings.PrinterName));
    // The printer may have changed: OK compares the margins with it again.
    marginsEdited_ = true;
}

void OptionsDialog::Refuse(const QString& text, QWidget* field) {
    // Finds the page by parentage; a field outside the pages leaves the tab as it is. The tab
    // changes first so that the field is in view when its text is refused.
    for (int i = 0; i < kOptionTabs; ++i) {
        if (pages_[static_cast<std::size_t>(i)]->isAncestorOf(field)) tabs_->setCurrentIndex(i);
    }
    RefuseInput(ctx_, this, text, field);
}

// Has to pass before the other checks, which would read an unparsable margin as 0. Width and
// height go through LeadingNumber and are refused for their size alone.
bool OptionsDialog::CheckNumbers() {
    const std::pair<QLineEdit*, QLabel*> margins[] = {{marginLeftEdit_, marginLeftLabel_},
                                                      {marginRightEdit_, marginRightLabel_},
                                                      {marginTopEdit_, marginTopLabel_},
                                                      {marginBottomEdit_, marginBottomLabel_}};
    for (const auto& [box, label] : margins) {
        if (!settings::codec::ParseFloat(FromQt(box->text()), ctx_.locale)) {
            Refuse(Message(ctx_, Msg::MarginNotNumber)
                       .arg(WithoutAccessKey(label->text()), ToQt(FormatSingle(12.5f, ctx_.locale))),
                   box);
            return false;
        }
    }
    for (QLineEdit* box : {widthEdit_, heightEdit_}) {
        const double value = RoundHalfEven(LeadingNumber(FromQt(box->text())));
        // Tested as a double, which holds both int32 limits exactly, so 3000000000 is refused here
        // and the cast in accept stays in range.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            const QString largest = Grouped(ctx_, std::numeric_limits<int32_t>::max());
            Refuse(Message(ctx_, Msg::NumberTooLarge).arg(box->text(), largest), box);
            return false;
        }
    }
    return true;
}

// Compares each margin with the offset measured for its side. True lets OK go on, also when the
// user answers No and keeps the small margins; false keeps the dialog open.
bool OptionsDialog::CheckMargins() {
    if (InstalledPrinterCount() == 0 || !marginsEdited_) return true;

    settings::Settings& s = ctx_.settings;
    printer::PrintLayout layout;
    {
        // Measuring can take a moment; the question below comes with the normal pointer.
        WaitCursor wait;
        // The measurement must see the orientation chosen on the page, but a later Cancel must not
        // find it changed, so the stored value is put back right after.
        const bool portrait = s.Portrait;
        s.Portrait = portraitOption_->isChecked();
        printer::PreparePrinter(s, surface_, layout);
        s.Portrait = portrait;
    }

    const auto read = [this](QLineEdit* box) {
        return settings::codec::ParseFloat(FromQt(box->text()), ctx_.locale).value_or(0.0f);
    };
    const std::array<std::pair<QLineEdit*, float>, 4> margins{{{marginLeftEdit_, layout.OffsetLeft},
                                                               {marginRightEdit_, layout.OffsetRight},
                                                               {marginTopEdit_, layout.OffsetTop},
                                                               {marginBottomEdit_, layout.OffsetBottom}}};
    bool tooSmall = false;
    for (const auto& [box, offset] : margins) tooSmall = tooSmall || read(box) < offset;
    if (!tooSmall) return true;

    const QMessageBox::StandardButton answer = ctx_.dialogs.Ask(
        this, QMessageBox::Question,
        MessageText(ctx_.messages[Msg::MarginsTooSmall] + "\r\n" + ctx_.messages[Msg::RaiseMarginsQuestion]),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No) return true;
    if (answer != QMessageBox::Yes) return false;

    // Raised values are in hundredths of an inch or whole millimetres. Boxes at or above their
    // offset are left alone: with offsets of 5 mm, margins of 3 and 10 change the 3 and keep the
    // 10 as typed.
    const float step = s.Inches ? 0.01f : 1.0f;
    for (const auto& [box, offset] : margins) {
        if (read(box) < offset) {
            const auto raised = static_cast<float>(text::RoundToStep(offset, step, 1));
            box->setText(ToQt(FormatSingle(raised, ctx_.locale)));
        }
    }
    // The dialog stays open with the new values; the next OK checks them again.
    tabs_->setCurrentWidget(pages_[1]);
    return false;
}

bool OptionsDialog::CheckRoom() {
    const auto read = [this](QLineEdit* box) {
        return settings::codec::ParseFloat(FromQt(box->text()), ctx_.locale).value_or(0.0f);
    };
    // Works on a copy, so a refusal leaves the shared settings as they were. The fallback 0 in
    // read is not met from accept, where CheckNumbers has already passed.
    settings::Settings trial = ctx_.settings;
    trial.Portrait = portraitOption_->isChecked();
    trial.Inches = inchesOption_->isChecked();
    trial.MarginLeft = read(marginLeftEdit_);
    trial.MarginRight = read(marginRightEdit_);
    trial.MarginTop = read(marginTopEdit_);
    trial.MarginBottom = read(marginBottomEdit_);
    trial.FontName = chosenFontName_;
    trial.FontSize = chosenFontSize_;
    printer::PrintLayout layout;
    {
        WaitCursor wait;
        // Unit and listing font are set on the surface after the preparation and before the room
        // is judged, because TextWidth below measures with them.
        printer::PreparePrinter(trial, surface_, layout);
        (void)surface_.SetScale(trial.Inches ? printer::SurfaceScale::kInches : printer::SurfaceScale::kMillimetres);
        (void)surface_.SetFontName(trial.FontName);
        (void)surface_.SetFontSize(trial.FontSize);
        (void)surface_.SetFontBold(false);
    }
    if (printer::MarginsLeaveRoom(trial, surface_, layout)) return true;
    // Decides which direction to blame: an area narrower than the minimum number of 0 characters
    // points to left or right, otherwise to top or bottom. Equal margins send the focus to the
    // left or the top box.
    const bool narrow =
        printer::TextAreaWidth(trial, surface_, layout) < printer::kMinimumAreaCharacters * surface_.TextWidth("0");
    QLineEdit* field = narrow ? (trial.MarginLeft >= trial.MarginRight ? marginLeftEdit_ : marginRightEdit_)
                              : (trial.MarginTop >= trial.MarginBottom ? marginTopEdit_ : marginBottomEdit_);
    Refuse(ToQt(ctx_.messages[lang::Msg::MarginsLeaveNoRoom]), field);
    return false;
}

void OptionsDialog::accept() {
    if (!CheckNumbers()) return;
    if (!CheckRoom()) return;
    if (!CheckMargins()) return;

    settings::Settings& s = ctx_.settings;
    s.TextViewer = FromQt(viewerEdit_->text());
    s.TextWidth = static_cast<int32_t>(RoundHalfEven(LeadingNumber(FromQt(widthEdit_->text()))));
    s.TextHeight = static_cast<int32_t>(RoundHalfEven(LeadingNumber(FromQt(heightEdit_->text()))));
    s.DateFormat = static_cast<int16_t>(std::max(dateFormatCombo_->currentIndex(), 0));
    ShowMarginUnit(inchesOption_->isChecked());
    s.ExitWhenDone = exitWhenDoneCheck_->checkState() != Qt::Unchecked;
    s.FilesFirst = filesFirstCheck_->checkState() != Qt::Unchecked;
    s.EmptyDirs = emptyDirsCheck_->checkState() != Qt::Unchecked;
    const auto margin = [this](QLineEdit* box) {
        return settings::codec::ParseFloat(FromQt(box->text()), ctx_.locale).value_or(0.0f);
    };
    s.MarginLeft = margin(marginLeftEdit_);
    s.MarginRight = margin(marginRightEdit_);
    s.MarginTop = margin(marginTopEdit_);
    s.MarginBottom = margin(marginBottomEdit_);
    s.Portrait = portraitOption_->isChecked();
    // Out-of-range copies are corrected without a message: 0 becomes 1 and 5000 becomes 999, which
    // also keeps the 16-bit cast in range.
    const double copies = text::Clamp(LeadingNumber(FromQt(copiesEdit_->text())), 1.0, 999.0);
    s.PrinterCopies = static_cast<int16_t>(RoundHalfEven(copies));
    s.PaperSize = FromQt(paperBox_->currentData().toString());
    s.FontName = chosenFontName_;
    s.FontSize = chosenFontSize_;
    s.FontNameHF = chosenHeaderFooterFontName_;
    s.FontSizeHF = chosenHeaderFooterFontSize_;
    s.Font80HF = smallHeaderFooterFontCheck_->checkState() != Qt::Unchecked;
    s.Header = FromQt(headerEdit_->text());
    s.Footer = FromQt(footerEdit_->text());
    const int k = languageCombo_->currentIndex();
    if (languageCount_ > 0 && k >= 0 && k < languageCount_) {
        // The item's key is "K" + its number in the list.
        const auto number = ParseWholeNumber(FromQt(languageCombo_->itemData(k).toString()).substr(1));
        // K2 gives 2, and that number rather than the row picks the file. If it is missing or out
        // of range, the language stays as it was.
        if (number && *number >= 0 && *number < languageCount_)
            s.Language = languageFiles_[static_cast<std::size_t>(*number)];
    }

    // Held in an optional so that the hourglass can end before a failure message, while both
    // results stay in scope.
    std::optional<WaitCursor> wait;
    wait.emplace();
    kartolin::Status saved = ctx_.storage.SaveOptions();
    // Tried even when the first save failed; if both fail, the failure of the options is the one
    // passed on.
    kartolin::Status printerSaved = ctx_.storage.SavePrinterSettings();
    wait.reset();
    ReportSaveFailure(ctx_, this, saved.ok() ? printerSaved : saved);
    // Closes the dialog even after a failed save, and the new values stay in the shared settings.
    // The base class goes on to done.
    QDialog::accept();
}

void OptionsDialog::showHelp() {
    if (ctx_.showHelp) ctx_.showHelp();
}

// The other controls reach the settings through accept alone, so the unit is what has to be put
// back; changes made through the printer dialog are kept.
void OptionsDialog::reject() {
    ctx_.settings.Inches = inchesAtLoad_;
    QDialog::reject();
}

void OptionsDialog::done(int result) {
    ctx_.store.Set(settings::kStoreSection, kLastTabKey, std::to_string(CurrentTab()));
    // Only the tab is lost when the store cannot be written; nothing to tell the user.
    (void)ctx_.store.Save();
    QDialog::done(result);
}

}  // namespace kartolin::ui
