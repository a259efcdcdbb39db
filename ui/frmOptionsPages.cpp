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

#include "ui/frmOptions.h"
#include "ui/widgets/ClickablePicture.h"
#include "ui/widgets/CommandButtons.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/Pictures.h"

namespace kartolin::ui {

namespace {

// Returns a right-aligned text box that is at most as wide as digits + 2 zeros in its own font, so
// 4 digits give the width of six zeros. The number limits only the width on screen: no validator
// or maximum length is set here, so longer text or letters can still be typed and the content has
// to be checked when it is read.
QLineEdit* NumberBox(const char* name, int digits) {
    QLineEdit* edit = TextBox(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(digits + 2, u'0')));
    return edit;
}

// The sunken frame sets a value apart from the plain captions. Its text can be selected with the
// mouse, so a name can be copied but not edited. The expanding width policy lets the label take
// the space that the button beside it leaves.
QLabel* ValueLabel(const char* name) {
    auto* label = Named<QLabel>(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// No parent is given here; the page gets its owner when BuildControls adds it to TabStrip.
QWidget* Page(const char* name) { return Named<QWidget>(name); }

}  // namespace

// Creates the controls without their captions. SetCaptions writes through the member pointers,
// which are null until this has run, so it has to come later. A page's place in Frame is also its
// place on the tab strip: Frame[0] is the tab that CurrentTab counts as 1. A new page needs a
// larger kOptionTabs and an entry at the same place in kTabMessages.
void frmOptions::BuildControls() {
    TabStrip = Named<QTabWidget>("TabStrip");
    Frame[0] = BuildGeneralPage();
    Frame[1] = BuildPrinterPage();
    Frame[2] = BuildFontPage();
    Frame[3] = BuildHeaderFooterPage();
    Frame[4] = BuildLanguagePage();
    // addTab takes ownership of the page. The empty caption is replaced by SetCaptions, which
    // finds the tab by its index.
    for (QWidget* page : Frame) TabStrip->addTab(page, QString());
    // Every tab stays in sight: the dialog grows to the width of the tab captions.
    TabStrip->setUsesScrollButtons(false);

    // WithHelp::Yes asks for the third button, which is connected to its slot below like the other
    // two.
    const CommandButtons commands = MakeCommandButtons(WithHelp::Yes);
    cmdOK = commands.ok;
    cmdCancel = commands.cancel;
    cmdHelp = commands.help;
    QDialogButtonBox* buttons = commands.box;
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmOptions::cmdHelp_Click);

    // Constructing the layout on the dialog installs it there, and the widgets added to it become
    // children of the dialog, which deletes them with itself.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip);
    layout->addWidget(buttons);
}

// First creates the controls, then places them in a grid of three columns: the caption, the field
// and the text that follows the field. Controls without a text after them span the columns that
// are left.
QWidget* frmOptions::BuildGeneralPage() {
    QWidget* page = Page("Frame0");
    Label31 = Named<QLabel>("Label31");
    txtViewer = TextBox("txtViewer");
    txtViewer->setToolTip(QStringLiteral("The program that opens a listing sent to the screen"));
    cmdBrowse = Named<QPushButton>("cmdBrowse");
    Label10 = Named<QLabel>("Label10");
    txtWidth = NumberBox("txtWidth", 6);
    txtWidth->setToolTip(QStringLiteral("Characters per line of text, tab-delimited and CSV listings"));
    Label32 = Named<QLabel>("Label32");
    Label12 = Named<QLabel>("Label12");
    txtHeight = NumberBox("txtHeight", 6);
    Label13 = Named<QLabel>("Label13");
    Label2 = Named<QLabel>("Label2");
    cmbDate = Named<QComboBox>("cmbDate");
    // The items follow the order of settings::kDatePatterns, so the index of an item is also the
    // index of its pattern.
    for (const char* pattern : settings::kDatePatterns) cmbDate->addItem(QString::fromLatin1(pattern));
    Label1 = Named<QLabel>("Label1");
    // Radio buttons with the same parent exclude each other. The two units get a parent of their
    // own, so that choosing one clears the other and a radio button added elsewhere on the page
    // stays independent of them.
    auto* fraInches = Named<QWidget>("fraInches");
    optInches = Named<QRadioButton>("optInches");
    optMilimeter = Named<QRadioButton>("optMilimeter");
    auto* units = new QHBoxLayout(fraInches);
    units->setContentsMargins(0, 0, 0, 0);
    units->addWidget(optInches);
    units->addWidget(optMilimeter);
    units->addStretch();
    chkExit = Named<QCheckBox>("chkExit");
    chkExit->setToolTip(QStringLiteral("End the program after a listing to the printer or a file"));
    chkFF = Named<QCheckBox>("chkFF");
    chkFF->setToolTip(QStringLiteral("In tree-style listings, files come before subdirectories"));
    chkEmptyDirs = Named<QCheckBox>("chkEmptyDirs");

    // A buddy receives the focus when the mnemonic in its label's caption is pressed. Label1 has
    // none, because it stands before a pair of radio buttons and not a single field.
    Label31->setBuddy(txtViewer);
    Label10->setBuddy(txtWidth);
    Label12->setBuddy(txtHeight);
    Label2->setBuddy(cmbDate);

    auto* grid = new QGridLayout(page);
    grid->addWidget(Label31, 0, 0);
    // The text box has the only stretch factor in this row, so it widens with the dialog while the
    // button keeps its size.
    auto* viewer = new QHBoxLayout;
    viewer->addWidget(txtViewer, 1);
    viewer->addWidget(cmdBrowse);
    grid->addLayout(viewer, 0, 1, 1, 2);
    grid->addWidget(Label10, 1, 0);
    grid->addWidget(txtWidth, 1, 1);
    grid->addWidget(Label32, 1, 2);
    grid->addWidget(Label12, 2, 0);
    grid->addWidget(txtHeight, 2, 1);
    grid->addWidget(Label13, 2, 2);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(cmbDate, 3, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(Label1, 4, 0);
    grid->addWidget(fraInches, 4, 1, 1, 2);
    grid->addWidget(chkExit, 5, 0, 1, 3);
    grid->addWidget(chkFF, 6, 0, 1, 3);
    grid->addWidget(chkEmptyDirs, 7, 0, 1, 3);
    // Spare width goes to the last column, which keeps the fields next to their captions. Row 8 is
    // empty and takes the spare height, so the rows above stay together at the top; a row added at
    // the end has to move this stretch down.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(8, 1);
    return page;
}

// The grid has seven columns: caption, box and unit for the left and right margins in columns 0 to
// 2, a gap in column 3, and the same for the top and bottom margins in columns 4 to 6. The printer
// row and the orientation frame span all seven.
QWidget* frmOptions::BuildPrinterPage() {
    QWidget* page = Page("Frame1");
    lblPrinter = ValueLabel("lblPrinter");
    lblPrinter->setToolTip(QStringLiteral("The printer that printed listings go to"));
    cmdPrinter = Named<QPushButton>("cmdPrinter");
    Label27 = Named<QLabel>("Label27");
    txtLeft = NumberBox("txtLeft", 7);
    Label14 = Named<QLabel>("Label14");
    txtRight = NumberBox("txtRight", 7);
    Label26 = Named<QLabel>("Label26");
    txtTop = NumberBox("txtTop", 7);
    Label25 = Named<QLabel>("Label25");
    txtBottom = NumberBox("txtBottom", 7);
    static constexpr std::array<const char*, 4> kUnitNames{"LabelMM1", "LabelMM2", "LabelMM3", "LabelMM4"};
    // The order is left, right, top, bottom, and the grid below relies on it: LabelMM[1] stands
    // beside txtRight and LabelMM[2] beside txtTop. SetCaptions gives these labels no text, since
    // they show the margin unit, which can change while the dialog is open.
    for (std::size_t i = 0; i < LabelMM.size(); ++i) LabelMM[i] = Named<QLabel>(kUnitNames[i]);
    Label27->setBuddy(txtLeft);
    Label14->setBuddy(txtRight);
    Label26->setBuddy(txtTop);
    Label25->setBuddy(txtBottom);

    Frame7 = Named<QGroupBox>("Frame7");
    Label29 = Named<QLabel>("Label29");
    optPort = Named<QRadioButton>("optPort");
    optLand = Named<QRadioButton>("optLand");
    optPort->setToolTip(QStringLiteral("Portrait"));
    optLand->setToolTip(QStringLiteral("Landscape"));
    // SetCaptions gives the two orientation buttons no text, so the accessible name is what a
    // screen reader can announce for them.
    optPort->setAccessibleName(QStringLiteral("Portrait"));
    optLand->setAccessibleName(QStringLiteral("Landscape"));
    // The group is exclusive by default, so checking one orientation clears the other. It is owned
    // by the dialog and no member points to it.
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(optPort);
    orientation->addButton(optLand);
    // Two text lines of the dialog's font, so the pictures grow with the font: a line height of 16
    // pixels gives pictures 32 pixels high.
    const int pictureHeight = fontMetrics().height() * 2;
    picPort = Named<ClickablePicture>("picPort");
    picPort->setPixmap(OrientationPicture(true, pictureHeight));
    picPort->setToolTip(QStringLiteral("Portrait"));
    // The radio button has to exist before it can be tied to its picture, so both are created
    // above.
    picPort->SelectsOption(optPort);
    picLand = Named<ClickablePicture>("picLand");
    picLand->setPixmap(OrientationPicture(false, pictureHeight));
    picLand->setToolTip(QStringLiteral("Landscape"));
    picLand->SelectsOption(optLand);
    Label29->setBuddy(optPort);
    auto* frame7 = new QHBoxLayout(Frame7);
    frame7->addWidget(Label29);
    frame7->addSpacing(fontMetrics().averageCharWidth() * 2);
    frame7->addWidget(optPort);
    frame7->addWidget(picPort);
    frame7->addSpacing(fontMetrics().averageCharWidth() * 2);
    frame7->addWidget(optLand);
    frame7->addWidget(picLand);
    frame7->addStretch();

    Label11 = Named<QLabel>("Label11");
    txtCopies = NumberBox("txtCopies", 4);
    txtCopies->setToolTip(QStringLiteral("1 to 999 copies"));
    Label11->setBuddy(txtCopies);

    auto* grid = new QGridLayout(page);
    auto* printer = new QHBoxLayout;
    printer->addWidget(lblPrinter, 1);
    printer->addWidget(cmdPrinter);
    grid->addLayout(printer, 0, 0, 1, 7);
    grid->addWidget(Label27, 1, 0);
    grid->addWidget(txtLeft, 1, 1);
    grid->addWidget(LabelMM[0], 1, 2);
    grid->addWidget(Label26, 1, 4);
    grid->addWidget(txtTop, 1, 5);
    grid->addWidget(LabelMM[2], 1, 6);
    grid->addWidget(Label14, 2, 0);
    grid->addWidget(txtRight, 2, 1);
    grid->addWidget(LabelMM[1], 2, 2);
    grid->addWidget(Label25, 2, 4);
    grid->addWidget(txtBottom, 2, 5);
    grid->addWidget(LabelMM[3], 2, 6);
    // Nothing is placed in column 3; its minimum width of three average characters keeps the two
    // groups of margins apart.
    grid->setColumnMinimumWidth(3, fontMetrics().averageCharWidth() * 3);
    grid->addWidget(Frame7, 3, 0, 1, 7);
    grid->addWidget(Label11, 4, 0);
    grid->addWidget(txtCopies, 4, 1);
    grid->setColumnStretch(6, 1);
    grid->setRowStretch(5, 1);
    return page;
}

// The two fonts share one grid, with the value labels in column 1 taking the spare width. Row 1
// holds no control and separates the listing font from the header and footer font by one text
// line.
QWidget* frmOptions::BuildFontPage() {
    QWidget* page = Page("Frame2");
    Label18 = Named<QLabel>("Label18");
    lblFont = ValueLabel("lblFont");
    cmdFont = Named<QPushButton>("cmdFont");
    Label20 = Named<QLabel>("Label20");
    chkFontHF = Named<QCheckBox>("chkFontHF");
    chkFontHF->setToolTip(QStringLiteral("Header and footer in the listing font at 80 % of its size"));
    lblFontHF = ValueLabel("lblFontHF");
    cmdFontHF = Named<QPushButton>("cmdFontHF");
    connect(cmdFont, &QPushButton::clicked, this, &frmOptions::cmdFont_Click);
    connect(cmdFontHF, &QPushButton::clicked, this, &frmOptions::cmdFontHF_Click);
    // toggled also fires when code changes the check mark, not just on a click, so the slot runs
    // in both cases. It is connected after the label and button for the header and footer font
    // have been created.
    connect(chkFontHF, &QCheckBox::toggled, this, &frmOptions::chkFontHF_Click);

    auto* grid = new QGridLayout(page);
    grid->addWidget(Label18, 0, 0);
    grid->addWidget(lblFont, 0, 1);
    grid->addWidget(cmdFont, 0, 2);
    grid->setRowMinimumHeight(1, fontMetrics().height());
    grid->addWidget(Label20, 2, 0);
    grid->addWidget(chkFontHF, 2, 1, 1, 2);
    grid->addWidget(lblFontHF, 3, 1);
    grid->addWidget(cmdFontHF, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* frmOptions::BuildHeaderFooterPage() {
    QWidget* page = Page("Frame3");
    // The names are not in numeric order. What counts is the position, which SetCaptions uses to
    // pair each label with its field code: Label17 is at index 1 and so shows the code %l.
    static constexpr std::array<const char*, 7> kNames{"Label3", "Label17", "Label4", "Label15",
                                                       "Label5", "Label6", "Label7"};
    for (std::size_t i = 0; i < codeLabels_.size(); ++i) codeLabels_[i] = Named<QLabel>(kNames[i]);
    Label9 = Named<QLabel>("Label9");
    txtHeader = TextBox("txtHeader");
    txtHeader->setToolTip(QStringLiteral("The line at the top of every printed page (also the title of file listings)"));
    Label8 = Named<QLabel>("Label8");
    txtFooter = TextBox("txtFooter");
    txtFooter->setToolTip(QStringLiteral("The line at the bottom of every printed page"));
    Label9->setBuddy(txtHeader);
    Label8->setBuddy(txtFooter);

    auto* codes = new QGridLayout;
    // The first four codes fill column 0 from top to bottom and the other three fill column 1:
    // index 4 goes to row 0 and index 6 to row 2. The columns share the width 3 to 2.
    for (int i = 0; i < 4; ++i) codes->addWidget(codeLabels_[static_cast<std::size_t>(i)], i, 0);
    for (int i = 4; i < 7; ++i) codes->addWidget(codeLabels_[static_cast<std::size_t>(i)], i - 4, 1);
    codes->setColumnStretch(0, 3);
    codes->setColumnStretch(1, 2);

    auto* grid = new QGridLayout(page);
    grid->addLayout(codes, 0, 0, 1, 2);
    grid->setRowMinimumHeight(1, fontMetrics().height() / 2);
    grid->addWidget(Label9, 2, 0);
    grid->addWidget(txtHeader, 2, 1);
    grid->addWidget(Label8, 3, 0);
    grid->addWidget(txtFooter, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// The list gets no items here, only its appearance and its place on the page.
QWidget* frmOptions::BuildLanguagePage() {
    QWidget* page = Page("Frame4");
    Label16 = Named<QLabel>("Label16");
    cmbLang = Named<QComboBox>("cmbLang");
    cmbLang->setIconSize(QSize(kFlagSize, kFlagSize));
    // Reserves the width of about 20 characters, so the list does not shrink to the size of short
    // names or of an empty list.
    cmbLang->setMinimumContentsLength(20);
    cmbLang->setToolTip(QStringLiteral("Takes effect when the program is started again"));
    Label16->setBuddy(cmbLang);
    auto* grid = new QGridLayout(page);
    grid->addWidget(Label16, 0, 0);
    grid->addWidget(cmbLang, 0, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    return page;
}

// Sets the texts by their message numbers and needs the controls from BuildControls. The numbers
// do not run on without gaps: the Font tab uses 141 and chkEmptyDirs 140, between neighbours in
// the 70s and 80s. Some are shared, such as 90 for both font buttons, so changing that message
// changes both.
void frmOptions::SetCaptions() {
    static constexpr std::array<int, kOptionTabs> kTabMessages{69, 70, 141, 71, 72};
    for (int i = 0; i < kOptionTabs; ++i) TabStrip->setTabText(i, Message(ctx_, kTabMessages[static_cast<std::size_t>(i)]));
    Label31->setText(Message(ctx_, 73));
    cmdBrowse->setText(Message(ctx_, 4));
    Label10->setText(Message(ctx_, 74));
    Label32->setText(Message(ctx_, 75));
    Label12->setText(Message(ctx_, 76));
    Label13->setText(Message(ctx_, 77));
    Label2->setText(Message(ctx_, 78));
    Label1->setText(Message(ctx_, 79));
    optInches->setText(Message(ctx_, 80));
    optMilimeter->setText(Message(ctx_, 81));
    chkExit->setText(Message(ctx_, 82));
    chkFF->setText(Message(ctx_, 83));
    chkEmptyDirs->setText(Message(ctx_, 140));
    cmdPrinter->setText(Message(ctx_, 7));
    Label27->setText(Message(ctx_, 84));
    Label14->setText(Message(ctx_, 85));
    Label26->setText(Message(ctx_, 86));
    Label25->setText(Message(ctx_, 87));
    Label29->setText(Message(ctx_, 88));
    Label11->setText(Message(ctx_, 89));
    Label18->setText(Message(ctx_, 142));
    cmdFont->setText(Message(ctx_, 90));
    // Message 71 is also the caption of the fourth tab, where it stands without a colon, so the
    // colon is added here.
    Label20->setText(Message(ctx_, 71) + QStringLiteral(" :"));
    chkFontHF->setText(Message(ctx_, 143));
    cmdFontHF->setText(Message(ctx_, 90));
    // The field codes, each with its fixed prefix.
    static constexpr std::array<std::pair<const char*, int>, 7> kCodes{{{"%p  ", 91},
                                                                         {"%l   ", 139},
                                                                         {"%f   ", 92},
                                                                         {"%g  ", 93},
                                                                         {"%d  ", 94},
                                                                         {"%t   ", 95},
                                                                         {"%n  ", 96}}};
    // The code itself is fixed and only the description comes from the messages. The narrow
    // letters l, f and t are followed by three spaces and the others by two, which evens out where
    // the descriptions begin. kCodes and codeLabels_ must stay equal in length and order, because
    // one index serves both: index 4 puts %d and message 94 into Label5.
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        codeLabels_[i]->setText(QString::fromLatin1(kCodes[i].first) + Message(ctx_, kCodes[i].second));
    }
    Label9->setText(Message(ctx_, 97));
    Label8->setText(Message(ctx_, 98));
    Label16->setText(Message(ctx_, 133));
    cmdOK->setText(Message(ctx_, 13));
    cmdCancel->setText(Message(ctx_, 42));
    cmdHelp->setText(Message(ctx_, 15));
}

}  // namespace kartolin::ui
