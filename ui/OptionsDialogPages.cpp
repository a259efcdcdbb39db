// The Options dialog's controls: the five pages, the buttons below them and the captions.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/OptionsDialog.h"
#include "ui/widgets/ClickablePicture.h"
#include "ui/widgets/CommandButtons.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/Pictures.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {

// The width limit leaves room for two characters more than asked, so 6 gives a box eight zeros
// wide. It bounds the look alone: longer text can still be typed, and CheckNumbers and accept deal
// with the value.
QLineEdit* NumberBox(const char* name, int digits) {
    QLineEdit* edit = TextBox(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(digits + 2, u'0')));
    return edit;
}

// Shows a value that is changed through a button beside it. The sunken frame makes it look like a
// field, its text can be selected for copying, and the expanding policy gives it the spare width.
QLabel* ValueLabel(const char* name) {
    auto* label = Named<QLabel>(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// The page starts without a layout; the Build methods put a grid on it, and that grid makes the
// added widgets the page's children.
QWidget* Page(const char* name) { return Named<QWidget>(name); }

constexpr int kPathCharacters = 32;

}  // namespace

// Must run before anything else in the dialog touches a control, as the widget pointers are null
// until then. The page order is relied on elsewhere: CheckMargins brings pages_[1] forward for the
// margins, SetCaptions lists the tab texts in this order, and the stored tab number counts along
// it.
void OptionsDialog::BuildControls() {
    tabs_ = Named<QTabWidget>("TabStrip");
    pages_[0] = BuildGeneralPage();
    pages_[1] = BuildPrinterPage();
    pages_[2] = BuildFontPage();
    pages_[3] = BuildHeaderFooterPage();
    pages_[4] = BuildLanguagePage();
    // Tabs are added without text because SetCaptions fills it in by index.
    for (QWidget* page : pages_) tabs_->addTab(page, QString());
    // Filled after the pages, whose Build methods create these widgets, and in the same order,
    // since SelectTab uses one index for tab and field.
    firstFields_ = {viewerEdit_, printerButton_, listingFontButton_, headerEdit_, languageCombo_};
    // Every tab stays in sight: the dialog grows to the width of the tab captions.
    tabs_->setUsesScrollButtons(false);

    const CommandButtons commands = MakeCommandButtons(WithHelp::Yes);
    okButton_ = commands.ok;
    cancelButton_ = commands.cancel;
    helpButton_ = commands.help;
    QDialogButtonBox* buttons = commands.box;
    connect(okButton_, &QPushButton::clicked, this, &OptionsDialog::accept);
    // Named through the base class, but reject is virtual, so the override that restores the unit
    // still runs; the same override serves Escape.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, &OptionsDialog::showHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

// Lays the page out in three columns: caption, field, unit. Fields without a unit label span the
// last two. The texts seen on the controls come later from SetCaptions, while the tooltips are set
// here, once.
QWidget* OptionsDialog::BuildGeneralPage() {
    QWidget* page = Page("Frame0");
    viewerLabel_ = Named<QLabel>("Label31");
    viewerEdit_ = TextBox("txtViewer");
    viewerEdit_->setToolTip(Message(ctx_, Msg::TipViewer));
    // Room for a program's path, whatever the width of the labels in the language.
    viewerEdit_->setMinimumWidth(viewerEdit_->fontMetrics().averageCharWidth() * kPathCharacters);
    browseButton_ = Named<QPushButton>("cmdBrowse");
    widthLabel_ = Named<QLabel>("Label10");
    widthEdit_ = NumberBox("txtWidth", 6);
    widthEdit_->setToolTip(Message(ctx_, Msg::TipWidth));
    widthUnitLabel_ = Named<QLabel>("Label32");
    heightLabel_ = Named<QLabel>("Label12");
    heightEdit_ = NumberBox("txtHeight", 6);
    heightUnitLabel_ = Named<QLabel>("Label13");
    dateFormatLabel_ = Named<QLabel>("Label2");
    dateFormatCombo_ = Named<QComboBox>("cmbDate");
    // The settings store the position in this list, so moving a pattern would change the meaning
    // of values already saved.
    for (const char* pattern : settings::kDatePatterns) dateFormatCombo_->addItem(QString::fromLatin1(pattern));
    marginUnitCaption_ = Named<QLabel>("Label1");
    auto* unitFrame = Named<QWidget>("fraInches");
    inchesOption_ = Named<QRadioButton>("optInches");
    millimetresOption_ = Named<QRadioButton>("optMilimeter");
    // The group makes the two units exclusive and is also what the constructor hands to
    // EnterAtChecked. It is not a widget and owns no buttons, so it gets the dialog as parent to
    // be deleted with it.
    unitGroup_ = new QButtonGroup(this);
    unitGroup_->addButton(inchesOption_);
    unitGroup_->addButton(millimetresOption_);
    auto* units = new QHBoxLayout(unitFrame);
    units->setContentsMargins(0, 0, 0, 0);
    units->addWidget(inchesOption_);
    units->addWidget(millimetresOption_);
    units->addStretch();
    exitWhenDoneCheck_ = Named<QCheckBox>("chkExit");
    exitWhenDoneCheck_->setToolTip(Message(ctx_, Msg::TipExitWhenDone));
    filesFirstCheck_ = Named<QCheckBox>("chkFF");
    filesFirstCheck_->setToolTip(Message(ctx_, Msg::TipFilesFirst));
    emptyDirsCheck_ = Named<QCheckBox>("chkEmptyDirs");

    // A buddy gets the focus when the access key in its label is pressed, so each caption must be
    // paired with the field it names.
    viewerLabel_->setBuddy(viewerEdit_);
    widthLabel_->setBuddy(widthEdit_);
    heightLabel_->setBuddy(heightEdit_);
    dateFormatLabel_->setBuddy(dateFormatCombo_);

    auto* grid = new QGridLayout(page);
    grid->addWidget(viewerLabel_, 0, 0);
    auto* viewer = new QHBoxLayout;
    viewer->addWidget(viewerEdit_, 1);
    viewer->addWidget(browseButton_);
    grid->addLayout(viewer, 0, 1, 1, 2);
    grid->addWidget(widthLabel_, 1, 0);
    grid->addWidget(widthEdit_, 1, 1);
    grid->addWidget(widthUnitLabel_, 1, 2);
    grid->addWidget(heightLabel_, 2, 0);
    grid->addWidget(heightEdit_, 2, 1);
    grid->addWidget(heightUnitLabel_, 2, 2);
    grid->addWidget(dateFormatLabel_, 3, 0);
    grid->addWidget(dateFormatCombo_, 3, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(marginUnitCaption_, 4, 0);
    grid->addWidget(unitFrame, 4, 1, 1, 2);
    grid->addWidget(exitWhenDoneCheck_, 5, 0, 1, 3);
    grid->addWidget(filesFirstCheck_, 6, 0, 1, 3);
    grid->addWidget(emptyDirsCheck_, 7, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    // Row 8 holds no widget and takes the spare height, which keeps the rows above together at the
    // top.
    grid->setRowStretch(8, 1);
    return page;
}

// The grid has seven columns: the left and right margins use 0 to 2, the top and bottom margins 4
// to 6, and the rows for printer and orientation span all seven. The printer label and the paper
// list get their contents in LoadSettings.
QWidget* OptionsDialog::BuildPrinterPage() {
    QWidget* page = Page("Frame1");
    printerLabel_ = ValueLabel("lblPrinter");
    printerLabel_->setToolTip(Message(ctx_, Msg::TipPrinter));
    printerButton_ = Named<QPushButton>("cmdPrinter");
    marginLeftLabel_ = Named<QLabel>("Label27");
    marginLeftEdit_ = NumberBox("txtLeft", 7);
    marginRightLabel_ = Named<QLabel>("Label14");
    marginRightEdit_ = NumberBox("txtRight", 7);
    marginTopLabel_ = Named<QLabel>("Label26");
    marginTopEdit_ = NumberBox("txtTop", 7);
    marginBottomLabel_ = Named<QLabel>("Label25");
    marginBottomEdit_ = NumberBox("txtBottom", 7);
    static constexpr std::array<const char*, 4> kUnitNames{"LabelMM1", "LabelMM2", "LabelMM3", "LabelMM4"};
    for (std::size_t i = 0; i < marginUnitLabels_.size(); ++i) marginUnitLabels_[i] = Named<QLabel>(kUnitNames[i]);
    marginLeftLabel_->setBuddy(marginLeftEdit_);
    marginRightLabel_->setBuddy(marginRightEdit_);
    marginTopLabel_->setBuddy(marginTopEdit_);
    marginBottomLabel_->setBuddy(marginBottomEdit_);

    orientationBox_ = Named<QGroupBox>("Frame7");
    orientationLabel_ = Named<QLabel>("Label29");
    portraitOption_ = Named<QRadioButton>("optPort");
    landscapeOption_ = Named<QRadioButton>("optLand");
    portraitOption_->setToolTip(Message(ctx_, Msg::Portrait));
    landscapeOption_->setToolTip(Message(ctx_, Msg::Landscape));
    // These buttons get no text of their own, since pictures stand beside them, so a screen reader
    // needs the name.
    portraitOption_->setAccessibleName(Message(ctx_, Msg::Portrait));
    landscapeOption_->setAccessibleName(Message(ctx_, Msg::Landscape));
    orientationGroup_ = new QButtonGroup(this);
    orientationGroup_->addButton(portraitOption_);
    orientationGroup_->addButton(landscapeOption_);
    // Two text lines high, so the pictures grow with the dialog's font.
    const int pictureHeight = fontMetrics().height() * 2;
    portraitPicture_ = Named<ClickablePicture>("picPort");
    portraitPicture_->setPixmap(OrientationPicture(true, pictureHeight));
    portraitPicture_->setToolTip(Message(ctx_, Msg::Portrait));
    // The radio button stays the one place that holds the choice; loading, CheckRoom and accept
    // look at it, not at the picture.
    portraitPicture_->SelectsOption(portraitOption_);
    landscapePicture_ = Named<ClickablePicture>("picLand");
    landscapePicture_->setPixmap(OrientationPicture(false, pictureHeight));
    landscapePicture_->setToolTip(Message(ctx_, Msg::Landscape));
    landscapePicture_->SelectsOption(landscapeOption_);
    orientationLabel_->setBuddy(portraitOption_);
    auto* frame7 = new QHBoxLayout(orientationBox_);
    frame7->addWidget(orientationLabel_);
    frame7->addSpacing(fontMetrics().averageCharWidth() * 2);
    frame7->addWidget(portraitOption_);
    frame7->addWidget(portraitPicture_);
    frame7->addSpacing(fontMetrics().averageCharWidth() * 2);
    frame7->addWidget(landscapeOption_);
    frame7->addWidget(landscapePicture_);
    frame7->addStretch();

    copiesLabel_ = Named<QLabel>("Label11");
    // The 4 sets the width of the box; the range of 1 to 999 is applied in accept.
    copiesEdit_ = NumberBox("txtCopies", 4);
    copiesEdit_->setToolTip(Message(ctx_, Msg::TipCopies));
    copiesLabel_->setBuddy(copiesEdit_);
    paperLabel_ = Named<QLabel>("lblPaper");
    paperBox_ = Named<QComboBox>("cmbPaper");
    paperBox_->setToolTip(QStringLiteral("The sheet of PDF files, and of printouts when one is named"));
    paperLabel_->setBuddy(paperBox_);

    auto* grid = new QGridLayout(page);
    auto* printer = new QHBoxLayout;
    printer->addWidget(printerLabel_, 1);
    printer->addWidget(printerButton_);
    grid->addLayout(printer, 0, 0, 1, 7);
    grid->addWidget(marginLeftLabel_, 1, 0);
    grid->addWidget(marginLeftEdit_, 1, 1);
    grid->addWidget(marginUnitLabels_[0], 1, 2);
    grid->addWidget(marginTopLabel_, 1, 4);
    grid->addWidget(marginTopEdit_, 1, 5);
    // The label array runs left, right, top, bottom, but the grid is filled row by row, so row 1
    // takes indexes 0 and 2 and row 2 takes 1 and 3.
    grid->addWidget(marginUnitLabels_[2], 1, 6);
    grid->addWidget(marginRightLabel_, 2, 0);
    grid->addWidget(marginRightEdit_, 2, 1);
    grid->addWidget(marginUnitLabels_[1], 2, 2);
    grid->addWidget(marginBottomLabel_, 2, 4);
    grid->addWidget(marginBottomEdit_, 2, 5);
    grid->addWidget(marginUnitLabels_[3], 2, 6);
    // Column 3 keeps the two blocks of margins about three characters apart; no margin control
    // sits in it.
    grid->setColumnMinimumWidth(3, fontMetrics().averageCharWidth() * 3);
    grid->addWidget(orientationBox_, 3, 0, 1, 7);
    grid->addWidget(copiesLabel_, 4, 0);
    grid->addWidget(copiesEdit_, 4, 1);
    grid->addWidget(paperLabel_, 5, 0);
    grid->addWidget(paperBox_, 5, 1, 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(6, 1);
    grid->setRowStretch(6, 1);
    return page;
}

// The two framed labels show fonts but do not hold them: the chosen names and sizes are members of
// the dialog, and the buttons change those and then refresh the labels.
QWidget* OptionsDialog::BuildFontPage() {
    QWidget* page = Page("Frame2");
    listingFontCaption_ = Named<QLabel>("Label18");
    listingFontLabel_ = ValueLabel("lblFont");
    listingFontButton_ = Named<QPushButton>("cmdFont");
    headerFooterFontCaption_ = Named<QLabel>("Label20");
    smallHeaderFooterFontCheck_ = Named<QCheckBox>("chkFontHF");
    smallHeaderFooterFontCheck_->setToolTip(Message(ctx_, Msg::TipSmallHeaderFooterFont));
    headerFooterFontLabel_ = ValueLabel("lblFontHF");
    headerFooterFontButton_ = Named<QPushButton>("cmdFontHF");
    connect(listingFontButton_, &QPushButton::clicked, this, &OptionsDialog::chooseListingFont);
    connect(headerFooterFontButton_, &QPushButton::clicked, this, &OptionsDialog::chooseHeaderFooterFont);
    connect(smallHeaderFooterFontCheck_, &QCheckBox::toggled, this, &OptionsDialog::updateHeaderFooterFont);

    auto* grid = new QGridLayout(page);
    grid->addWidget(listingFontCaption_, 0, 0);
    grid->addWidget(listingFontLabel_, 0, 1);
    grid->addWidget(listingFontButton_, 0, 2);
    // An empty row one text line high sets the listing font apart from the header and footer font.
    grid->setRowMinimumHeight(1, fontMetrics().height());
    grid->addWidget(headerFooterFontCaption_, 2, 0);
    grid->addWidget(smallHeaderFooterFontCheck_, 2, 1, 1, 2);
    grid->addWidget(headerFooterFontLabel_, 3, 1);
    grid->addWidget(headerFooterFontButton_, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// Two grids, one in the other: the list of field codes above, and below it the header and footer
// boxes. The nested grid has its own columns, so they need not line up with the captions and
// boxes.
QWidget* OptionsDialog::BuildHeaderFooterPage() {
    QWidget* page = Page("Frame3");
    // The numbers in these names follow no order; what counts is the position, which SetCaptions
    // pairs with a code, so %p goes to the first label and %n to the last.
    static constexpr std::array<const char*, 7> kNames{"Label3", "Label17", "Label4", "Label15",
                                                       "Label5", "Label6",  "Label7"};
    for (std::size_t i = 0; i < codeLabels_.size(); ++i) codeLabels_[i] = Named<QLabel>(kNames[i]);
    headerLabel_ = Named<QLabel>("Label9");
    headerEdit_ = TextBox("txtHeader");
    headerEdit_->setToolTip(Message(ctx_, Msg::TipHeader));
    footerLabel_ = Named<QLabel>("Label8");
    footerEdit_ = TextBox("txtFooter");
    footerEdit_->setToolTip(Message(ctx_, Msg::TipFooter));
    headerLabel_->setBuddy(headerEdit_);
    footerLabel_->setBuddy(footerEdit_);

    auto* codes = new QGridLayout;
    for (int i = 0; i < 4; ++i) codes->addWidget(codeLabels_[static_cast<std::size_t>(i)], i, 0);
    // Codes 4 to 6 start again at row 0 in the second column: index 5 lands in row 1, beside index
    // 1.
    for (int i = 4; i < 7; ++i) codes->addWidget(codeLabels_[static_cast<std::size_t>(i)], i - 4, 1);
    codes->setColumnStretch(0, 3);
    codes->setColumnStretch(1, 2);

    auto* grid = new QGridLayout(page);
    grid->addLayout(codes, 0, 0, 1, 2);
    grid->setRowMinimumHeight(1, fontMetrics().height() / 2);
    grid->addWidget(headerLabel_, 2, 0);
    grid->addWidget(headerEdit_, 2, 1);
    grid->addWidget(footerLabel_, 3, 0);
    grid->addWidget(footerEdit_, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// The list is empty until LoadSettings reads the languages, so the sizes set here do not depend on
// its items.
QWidget* OptionsDialog::BuildLanguagePage() {
    QWidget* page = Page("Frame4");
    languageLabel_ = Named<QLabel>("Label16");
    languageCombo_ = Named<QComboBox>("cmbLang");
    languageCombo_->setIconSize(QSize(kFlagSize, kFlagSize));
    // Reserves room for 20 characters, so the box does not turn narrow when the language names are
    // short.
    languageCombo_->setMinimumContentsLength(20);
    languageCombo_->setToolTip(Message(ctx_, Msg::TipLanguage));
    languageLabel_->setBuddy(languageCombo_);
    auto* grid = new QGridLayout(page);
    grid->addWidget(languageLabel_, 0, 0);
    grid->addWidget(languageCombo_, 0, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    return page;
}

// Puts text on the tabs, labels and buttons that BuildControls left bare, so it needs those
// controls to exist. LoadSettings calls it first, before it fills the fields. A new control with a
// caption needs a line here as well.
void OptionsDialog::SetCaptions() {
    // The index is the tab's position, so this order has to match pages_.
    static constexpr std::array<Msg, kOptionTabs> kTabMessages{Msg::TabGeneral, Msg::TabPrinter, Msg::TabFont,
                                                               Msg::TabHeaderFooter, Msg::TabLanguage};
    for (int i = 0; i < kOptionTabs; ++i)
        tabs_->setTabText(i, Message(ctx_, kTabMessages[static_cast<std::size_t>(i)]));
    viewerLabel_->setText(Message(ctx_, Msg::ViewerCaption));
    browseButton_->setText(Message(ctx_, Msg::BrowseButton));
    widthLabel_->setText(Message(ctx_, Msg::WidthCaption));
    widthUnitLabel_->setText(Message(ctx_, Msg::CharactersUnit));
    heightLabel_->setText(Message(ctx_, Msg::HeightCaption));
    heightUnitLabel_->setText(Message(ctx_, Msg::LinesUnit));
    dateFormatLabel_->setText(Message(ctx_, Msg::DateFormatCaption));
    marginUnitCaption_->setText(Message(ctx_, Msg::MarginsUnitCaption));
    inchesOption_->setText(Message(ctx_, Msg::MarginsInInches));
    millimetresOption_->setText(Message(ctx_, Msg::MarginsInMillimeters));
    exitWhenDoneCheck_->setText(Message(ctx_, Msg::ExitAfterPrinting));
    filesFirstCheck_->setText(Message(ctx_, Msg::FilesBeforeDirectories));
    emptyDirsCheck_->setText(Message(ctx_, Msg::PrintEmptyDirectories));
    printerButton_->setText(Message(ctx_, Msg::OutputToPrinter));
    // CheckNumbers reuses these four captions to name a margin it refuses, after taking out the
    // access key mark.
    marginLeftLabel_->setText(Message(ctx_, Msg::MarginLeft));
    marginRightLabel_->setText(Message(ctx_, Msg::MarginRight));
    marginTopLabel_->setText(Message(ctx_, Msg::MarginTop));
    marginBottomLabel_->setText(Message(ctx_, Msg::MarginBottom));
    orientationLabel_->setText(Message(ctx_, Msg::Orientation));
    copiesLabel_->setText(Message(ctx_, Msg::Copies));
    paperLabel_->setText(Message(ctx_, Msg::PaperSizeCaption));
    listingFontCaption_->setText(Message(ctx_, Msg::ListingsFontCaption));
    listingFontButton_->setText(Message(ctx_, Msg::ChooseFontButton));
    headerFooterFontCaption_->setText(Message(ctx_, Msg::TabHeaderFooter) + QStringLiteral(" :"));
    smallHeaderFooterFontCheck_->setText(Message(ctx_, Msg::SmallHeaderFooterFont));
    headerFooterFontButton_->setText(Message(ctx_, Msg::ChooseFontButton));
    // The field codes, each with its fixed prefix.
    static constexpr std::array<std::pair<const char*, Msg>, 7> kCodes{{{"%p  ", Msg::CodeDirectory},
                                                                        {"%l   ", Msg::CodeDriveLabel},
                                                                        {"%f   ", Msg::CodeNameFilter},
                                                                        {"%g  ", Msg::CodeCompleteFilter},
                                                                        {"%d  ", Msg::CodeDate},
                                                                        {"%t   ", Msg::CodeTime},
                                                                        {"%n  ", Msg::CodePageNumber}}};
    // Entry and label share an index, so both arrays must keep the same order. The code itself is
    // joined on here and not taken from the message, so it reads the same in every language.
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        codeLabels_[i]->setText(QString::fromLatin1(kCodes[i].first) + Message(ctx_, kCodes[i].second));
    }
    headerLabel_->setText(Message(ctx_, Msg::HeaderCaption));
    footerLabel_->setText(Message(ctx_, Msg::FooterCaption));
    languageLabel_->setText(Message(ctx_, Msg::LanguageCaption));
    okButton_->setText(Message(ctx_, Msg::OkButton));
    cancelButton_->setText(Message(ctx_, Msg::CancelButton));
    helpButton_->setText(Message(ctx_, Msg::HelpButton));
}

}  // namespace kartolin::ui
