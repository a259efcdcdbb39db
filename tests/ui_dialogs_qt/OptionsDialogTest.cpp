// The Options dialog: loading, the readings of the number boxes, the tabs and LastTab,
// the margin unit, the margin check against the printer's reach, fonts, program file,
// printer button, and what OK and Cancel store.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "tests/ui_dialogs_qt/OptionsFixture.h"
#include "lang/Msg.h"

using namespace kartolin;
using kartolin::lang::Msg;

namespace {

using dialogtest::OptionsTest;

// The leading number is read with blanks ignored, so " 1 2 " gives 12, and text without a number
// gives 0. Halves go to the even neighbour: 80.5 becomes 80, 81.5 becomes 82 and .5 becomes 0. An
// exponent counts, so 1e3 is 1000.
TEST_F(OptionsTest, WidthAndHeightAreTheNumberTheirTextBeginsWith) {
    const std::vector<std::pair<const char*, int32_t>> cases = {{"80.5", 80},
                                                                {"81.5", 82},
                                                                {"abc", 0},
                                                                {"12abc", 12},
                                                                {"", 0},
                                                                {" 1 2 ", 12},
                                                                {"-7", -7},
                                                                {"100", 100},
                                                                {"1e3", 1000},
                                                                {".5", 0},
                                                                {"2147483647", 2147483647}};
    // Each text goes through a new dialog, while the settings carry over from one case to the
    // next.
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        auto dialog = Open();
        SetText(*dialog, "txtWidth", text);
        SetText(*dialog, "txtHeight", text);
        ClickOK(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(settings.TextWidth, value);
        EXPECT_EQ(settings.TextHeight, value);
        EXPECT_TRUE(dialogs.messages.empty());
    }
    // A number beyond 32 bits cannot be stored: refused with the focus back.
    for (const char* text : {"2147483648", "1e12", "-99999999999"}) {
        SCOPED_TRACE(text);
        // The cases above left 2147483647 in the setting; a known value shows that the refusal
        // stored nothing.
        settings.TextWidth = 80;
        dialogs.messages.clear();
        auto dialog = Open();
        // Starts on another tab, so that the return to tab 1 can be seen.
        dialog->SelectTab(3);
        SetText(*dialog, "txtWidth", text);
        ClickOK(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialog->CurrentTab(), 1) << "the box's tab comes to the front";
        EXPECT_EQ(dialog->focusWidget(), Box(*dialog, "txtWidth"));
        EXPECT_EQ(settings.TextWidth, 80);
    }
}

// Text without a number counts as 0 and is lifted to 1, the lower limit; 5000 comes down to 999,
// the upper one. Within the limits halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// The setting and its stored text must agree.
TEST_F(OptionsTest, CopiesAreLimitedThenRounded) {
    const std::vector<std::pair<const char*, int16_t>> cases = {{"0", 1},       {"", 1},    {"abc", 1},
                                                                {"5000", 999},  {"2.5", 2}, {"3.5", 4},
                                                                {"999.6", 999}, {"-4", 1},  {"7 copies", 7}};
    for (const auto& [text, copies] : cases) {
        SCOPED_TRACE(text);
        auto dialog = Open();
        SetText(*dialog, "txtCopies", text);
        ClickOK(*dialog);
        EXPECT_EQ(settings.PrinterCopies, copies);
        EXPECT_EQ(Stored("PrinterCopies"), std::to_string(copies));
    }
}

// Whole numbers outside 1 to 5 go to the nearest tab: 9 opens 5, and -2 opens 1. Text that is not
// a whole number, such as "2.5", opens tab 1, and so does a number too long for an integer, which
// is not treated as a large one.
TEST_F(OptionsTest, OpensOnTheLastTabAndKeepsTheOneOpenAtClose) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"9", 5}, {"0", 1}, {"-2", 1}, {"3", 3}, {"abc", 1}, {"", 1}, {"2.5", 1}, {"99999999999999999999", 1}};
    for (const auto& [stored, tab] : cases) {
        SCOPED_TRACE(stored);
        // Written before Open, because the dialog chooses its tab as it opens.
        store.Set(settings::kStoreSection, "LastTab", stored);
        auto dialog = Open();
        EXPECT_EQ(dialog->CurrentTab(), tab);
        // Tabs count from 1 and frames from 0, so tab 3 shows Frame2.
        EXPECT_TRUE(Control<QWidget>(*dialog, ("Frame" + std::to_string(tab - 1)).c_str())->isVisible());
        dialog->close();
    }
    {
        // Begins at 1, so that a stored 4 can only come from this dialog.
        store.Set(settings::kStoreSection, "LastTab", "1");
        auto dialog = Open();
        dialog->SelectTab(4);
        Control<QPushButton>(*dialog, "cmdCancel")->click();
        EXPECT_EQ(Stored("LastTab"), "4") << "written at once, also after Cancel";
    }
    auto again = Open();
    // The tab left by Cancel is the one the next dialog opens on.
    EXPECT_EQ(again->CurrentTab(), 4);
    again->SelectTab(2);
    again->close();  // the window frame
    EXPECT_EQ(Stored("LastTab"), "2");
}

// The keys are sent to a control inside each tab, as for a user whose focus is in a field. Both
// ends wrap: 5 goes on to 1, and 1 goes back to 5.
TEST_F(OptionsTest, CtrlTabWalksTheTabsAroundBothWays) {
    auto dialog = Open();
    dialog->activateWindow();
    struct Step {
        int from;
        Qt::KeyboardModifiers mods;
        Qt::Key key;
        int to;
    };
    // Shift with Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier; the last two
    // steps expect the same move from 3 to 2 for both.
    const std::vector<Step> steps = {
        {5, Qt::ControlModifier, Qt::Key_Tab, 1},
        {1, Qt::ControlModifier, Qt::Key_Tab, 2},
        {1, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backtab, 5},
        {3, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backtab, 2},
        {3, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Tab, 2},
    };
    // One control for each tab, in tab order, hence the index from - 1 below.
    const std::array<const char*, 5> focus{"txtWidth", "txtLeft", "cmdFont", "txtHeader", "cmbLang"};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        dialog->SelectTab(step.from);
        QWidget* target = Control<QWidget>(*dialog, focus[static_cast<std::size_t>(step.from - 1)]);
        target->setFocus();
        QTest::keyClick(target, step.key, step.mods);
        EXPECT_EQ(dialog->CurrentTab(), step.to);
    }
    // Plain Tab moves the focus, not the tab.
    dialog->SelectTab(1);
    Box(*dialog, "txtWidth")->setFocus();
    QTest::keyClick(Box(*dialog, "txtWidth"), Qt::Key_Tab);
    EXPECT_EQ(dialog->CurrentTab(), 1);
    // F1 anywhere opens the help.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_F1);
    EXPECT_EQ(helpCalls, 1);
}

// Values that differ from the defaults are loaded into the controls, and OK without an edit must
// write the same values back.
TEST_F(OptionsTest, LoadsEveryControlFromTheSettings) {
    settings.TextViewer = "/usr/bin/less";
    settings.DateFormat = 2;
    settings.MarginLeft = 12.5f;
    // As a float 0.1 is about 0.10000000149; limiting the digits makes the box show 0.1 and not
    // that tail.
    settings.MarginTop = 0.1f;
    settings.Portrait = false;
    settings.ExitWhenDone = false;
    settings.EmptyDirs = true;
    settings.PrinterName = "Laser";
    settings.FontName = "DejaVu Sans Mono";
    settings.FontSize = 11;
    // The blanks at both ends belong to the header and must survive the box, the setting and the
    // store.
    settings.Header = "  %p  ";
    auto dialog = Open();
    EXPECT_EQ(Box(*dialog, "txtViewer")->text(), "/usr/bin/less");
    EXPECT_EQ(Control<QComboBox>(*dialog, "cmbDate")->currentText(), "yy/mm/dd");
    EXPECT_EQ(Box(*dialog, "txtLeft")->text(), "12.5");
    EXPECT_EQ(Box(*dialog, "txtTop")->text(), "0.1") << "seven significant digits at most";
    EXPECT_TRUE(Control<QRadioButton>(*dialog, "optLand")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(*dialog, "chkExit")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(*dialog, "chkEmptyDirs")->isChecked());
    EXPECT_EQ(Control<QLabel>(*dialog, "lblPrinter")->text(), "Laser");
    EXPECT_EQ(Control<QLabel>(*dialog, "lblFont")->text().toStdString(),
              "DejaVu Sans Mono, 11 " + messages[Msg::PointsUnit]);
    EXPECT_EQ(Control<QLabel>(*dialog, "Label3")->text().toStdString(), "%p  " + messages[Msg::CodeDirectory]);
    EXPECT_EQ(Control<QLabel>(*dialog, "Label17")->text().toStdString(), "%l   " + messages[Msg::CodeDriveLabel]);
    EXPECT_EQ(Control<QLabel>(*dialog, "Label20")->text().toStdString(), messages[Msg::TabHeaderFooter] + " :");
    // tabText counts from 0, so index 2 is the tab that SelectTab calls 3.
    EXPECT_EQ(Control<QTabWidget>(*dialog, "TabStrip")->tabText(2).toStdString(), messages[Msg::TabFont]);
    ClickOK(*dialog);
    EXPECT_EQ(settings.Header, "  %p  ");
    EXPECT_EQ(Stored("Header"), "  %p  ");
    EXPECT_EQ(Stored("TextViewer"), "/usr/bin/less");
    // Numbers are stored with a decimal point, and switches as the words True and False.
    EXPECT_EQ(Stored("MarginLeft"), "12.5");
    EXPECT_EQ(Stored("Portrait"), "False");
}

// Neither 7 nor -1 matches an item. The first is shown instead, and OK then stores its index 0, so
// the odd value does not outlive the dialog.
TEST_F(OptionsTest, DateFormatWithoutAnItemShowsTheFirst) {
    for (const int16_t stored : {int16_t{7}, int16_t{-1}}) {
        settings.DateFormat = stored;
        auto dialog = Open();
        EXPECT_EQ(Control<QComboBox>(*dialog, "cmbDate")->currentIndex(), 0);
        ClickOK(*dialog);
        EXPECT_EQ(settings.DateFormat, 0);
    }
}

TEST_F(OptionsTest, MarginsBelowThePrintersReachAreRaisedOnYes) {
    // stripMm is the unprintable strip at the left edge, in millimetres even when the margins are
    // in inches; typed and raised are texts of the margin box in the case's own unit.
    struct Case {
        const char* what;
        bool inches;
        double stripMm;
        const char* typed;
        const char* raised;
    };
    // Raised margins are rounded up so that they clear the strip: 4.23 mm gives 5, the next whole
    // millimetre, and 0.1667 inch gives 0.17, the next hundredth. A strip of exactly 4 mm stays 4
    // and must not become 5.
    const std::vector<Case> cases = {
        {"4.23 mm", false, 4.23, "3", "5"},
        {"exactly 4 mm", false, 4.0, "3", "4"},
        {"0.1667 inch", true, 0.1667 * 25.4, "0.1", "0.17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before stored its raised margin and perhaps inches, so each case starts from
        // the defaults.
        settings = settings::Settings{};
        settings.Inches = c.inches;
        settings.MarginLeft = c.inches ? 1.0f : 20.0f;
        if (c.inches) {  // margins in inches, which leave room on the sheet
            settings.MarginRight = 0.8f;
            settings.MarginTop = 0.6f;
            settings.MarginBottom = 0.8f;
        }
        surface.stripLeftMm = c.stripMm;
        // With no strip on the other three sides, the left margin alone can raise the question.
        surface.stripRightMm = surface.stripTopMm = surface.stripBottomMm = 0;
        dialogs.questions.clear();
        dialogs.answers = {QMessageBox::Yes};

        auto dialog = Open();
        // Starts away from the margins, so that the jump to tab 2 shows.
        dialog->SelectTab(5);
        SetText(*dialog, "txtLeft", c.typed);
        ClickOK(*dialog);
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text.toStdString(),
                  messages[Msg::MarginsTooSmall] + "\n" + messages[Msg::RaiseMarginsQuestion]);
        EXPECT_EQ(dialogs.questions[0].icon, QMessageBox::Question);
        EXPECT_EQ(dialogs.questions[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_TRUE(dialog->isVisible()) << "Yes keeps the dialog open with the new values";
        EXPECT_EQ(Box(*dialog, "txtLeft")->text().toStdString(), c.raised);
        EXPECT_EQ(dialog->CurrentTab(), 2);
        // Yes changes the text in the box; the setting waits for the next OK.
        EXPECT_EQ(settings.MarginLeft, c.inches ? 1.0f : 20.0f) << "nothing stored yet";
        EXPECT_TRUE(settings.Portrait) << "restored after the measurement";

        ClickOK(*dialog);  // checked again: now within reach
        EXPECT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // The stored value must be the float nearest to the text shown, so it is parsed from the
        // same text.
        EXPECT_EQ(settings.MarginLeft, std::stof(c.raised));
    }
}

// Follows one margin of 3 mm against a strip of 4.23 mm through both answers, then opens a new
// dialog on the stored result to show that margins nobody edited raise no question.
TEST_F(OptionsTest, NoKeepsTheMarginsAndCancelReturnsToTheDialog) {
    surface.stripLeftMm = 4.23;
    settings.MarginLeft = 20;
    {
        dialogs.answers = {QMessageBox::Cancel};
        auto dialog = Open();
        SetText(*dialog, "txtLeft", "3");
        ClickOK(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Box(*dialog, "txtLeft")->text(), "3");
        EXPECT_EQ(settings.MarginLeft, 20.0f);

        // The same dialog is used again: Cancel kept the typed 3, and the next OK asks once more,
        // which makes two questions in all.
        dialogs.answers = {QMessageBox::No};
        ClickOK(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(settings.MarginLeft, 3.0f);
        EXPECT_EQ(dialogs.questions.size(), 2u);
    }
    // The stored margins are below reach, but only the header changes: no question.
    dialogs.questions.clear();
    auto dialog = Open();
    // An edit outside the margins, so OK has something to store although 3 mm is still below the
    // strip.
    SetText(*dialog, "txtHeader", "%p");
    ClickOK(*dialog);
    EXPECT_TRUE(dialogs.questions.empty()) << "the margins were not edited";
    EXPECT_EQ(settings.Header, "%p");
    EXPECT_EQ(settings.MarginLeft, 3.0f);
}

// A margin of 1 mm against a strip of 10 mm would raise the question if a printer were there.
// Without one there is no reach to measure, so OK stores the margin as typed.
TEST_F(OptionsTest, NoPrinterInstalledSkipsTheCheckAndRefusesThePrinterDialog) {
    surface.current = std::nullopt;  // no printer
    surface.stripLeftMm = 10;
    auto dialog = Open();
    SetText(*dialog, "txtLeft", "1");
    // The click must end in a message and not in a modal dialog, which would hold the test until
    // it was closed.
    Control<QPushButton>(*dialog, "cmdPrinter")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.toStdString(), messages[Msg::NoPrinterInstalled]);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    ClickOK(*dialog);
    // Still the one message from the button: OK adds none of its own.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(settings.MarginLeft, 1.0f);
}

// Margins are read more strictly than width and height: the whole text has to be a number. A
// decimal comma, a second point and an empty box are refused, and so is "inf", which many number
// parsers accept.
TEST_F(OptionsTest, MarginsThatAreNoNumberAreRefused) {
    for (const char* text : {"abc", "", "3,5", "1.2.3", "inf"}) {
        SCOPED_TRACE(text);
        // Emptied for each text, so that the count of 1 below belongs to this refusal.
        dialogs.messages.clear();
        settings.MarginBottom = 20;
        auto dialog = Open();
        dialog->SelectTab(4);
        SetText(*dialog, "txtBottom", text);
        ClickOK(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // The message names the margin at fault, here by its English caption.
        EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Bottom")))
            << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(dialog->CurrentTab(), 2);
        EXPECT_EQ(dialog->focusWidget(), Box(*dialog, "txtBottom"));
        EXPECT_EQ(settings.MarginBottom, 20.0f);
    }
}

// Three dialogs in turn: one left by Cancel, one by the window frame, and one by OK. The switch
// writes settings.Inches at once, so both ways of leaving without OK have to put the old unit
// back.
TEST_F(OptionsTest, UnitSwitchKeepsTheNumbersAndCancelRestoresMillimetres) {
    settings.Inches = false;
    auto dialog = Open();
    EXPECT_EQ(Control<QLabel>(*dialog, "LabelMM1")->text().toStdString(), messages[Msg::MillimeterUnit]);
    Control<QRadioButton>(*dialog, "optInches")->click();
    EXPECT_TRUE(settings.Inches) << "the unit changes at once";
    for (const char* unit : {"LabelMM1", "LabelMM2", "LabelMM3", "LabelMM4"}) {
        EXPECT_EQ(Control<QLabel>(*dialog, unit)->text().toStdString(), messages[Msg::InchUnit]) << unit;
    }
    // The numbers are not converted: 20 millimetres now reads as 20 inches.
    EXPECT_EQ(Box(*dialog, "txtLeft")->text(), "20");
    EXPECT_EQ(Box(*dialog, "txtTop")->text(), "15");
    Control<QPushButton>(*dialog, "cmdCancel")->click();
    EXPECT_FALSE(settings.Inches);

    auto framed = Open();
    Control<QRadioButton>(*framed, "optInches")->click();
    framed->close();  // the window frame counts as Cancel
    EXPECT_FALSE(settings.Inches);

    // The numbers stay: 20 inches a side leave no room on the sheet, and OK says so.
    auto confirmed = Open();
    Control<QRadioButton>(*confirmed, "optInches")->click();
    dialogs.messages.clear();
    ClickOK(*confirmed);
    EXPECT_TRUE(confirmed->isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.toStdString(), messages[lang::Msg::MarginsLeaveNoRoom]);
    EXPECT_EQ(confirmed->CurrentTab(), 2) << "the margins' tab comes to the front";
    EXPECT_EQ(confirmed->focusWidget(), Box(*confirmed, "txtLeft"));
    // The refusal comes before anything is written, so the margin is still the old 20.
    EXPECT_EQ(settings.MarginLeft, 20.0f) << "nothing stored";
    // All four boxes get values that suit inches, because the room is checked across and down.
    SetText(*confirmed, "txtLeft", "0.8");
    SetText(*confirmed, "txtRight", "0.8");
    SetText(*confirmed, "txtTop", "0.6");
    SetText(*confirmed, "txtBottom", "0.8");
    ClickOK(*confirmed);
    EXPECT_EQ(confirmed->result(), QDialog::Accepted);
    EXPECT_TRUE(settings.Inches);
    EXPECT_EQ(settings.MarginLeft, 0.8f);
    EXPECT_EQ(Stored("Inches"), "True");
}

// Too little room across or down: the widest margin of that direction gets the focus.
TEST_F(OptionsTest, MarginsThatLeaveNoRoomAreRefused) {
    // The four texts typed into the margin boxes, and the name of the box that must have the focus
    // after the refusal.
    struct Case {
        const char *left, *right, *top, *bottom;
        const char* focus;
    };
    // Each row overfills one direction and leaves the other at its usual size. In the first, 100 +
    // 95 = 195 mm across, and the left margin is the wider one; in the last, 15 + 290 = 305 mm
    // down, and the bottom one is.
    const Case cases[] = {
        {"100", "95", "15", "20", "txtLeft"},
        {"20", "195", "15", "20", "txtRight"},
        {"20", "20", "270", "20", "txtTop"},
        {"20", "20", "15", "290", "txtBottom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        dialogs.messages.clear();
        auto dialog = Open();
        SetText(*dialog, "txtLeft", c.left);
        SetText(*dialog, "txtRight", c.right);
        SetText(*dialog, "txtTop", c.top);
        SetText(*dialog, "txtBottom", c.bottom);
        ClickOK(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text.toStdString(), messages[lang::Msg::MarginsLeaveNoRoom]);
        EXPECT_EQ(dialog->focusWidget(), Box(*dialog, c.focus));
        // A refused dialog stores nothing, so the next case opens with the same margins.
        EXPECT_EQ(settings.MarginLeft, 20.0f);
    }
}

// "letter" finds the entry "Letter" whatever its case. Entry 0 stands for the locale's paper and
// is stored as an empty name, so choosing it must clear the A3 stored before.
TEST_F(OptionsTest, PaperSizeFromTheListOrTheLocale) {
    settings.PaperSize = "letter";
    auto dialog = Open();
    auto* paper = Control<QComboBox>(*dialog, "cmbPaper");
    EXPECT_EQ(paper->currentText(), "Letter");
    EXPECT_EQ(paper->itemText(0).toStdString(), messages[lang::Msg::PaperFromLocale]);
    paper->setCurrentIndex(paper->findText("A3"));
    ClickOK(*dialog);
    EXPECT_EQ(settings.PaperSize, "A3");
    EXPECT_EQ(Stored("PaperSize"), "A3");
    auto again = Open();
    Control<QComboBox>(*again, "cmbPaper")->setCurrentIndex(0);
    ClickOK(*again);
    EXPECT_EQ(settings.PaperSize, "");
}

TEST_F(OptionsTest, FontsAndTheHeaderFooterRule) {
    // While this rule is on, the header and footer font cannot be chosen, so its label and button
    // start disabled.
    settings.Font80HF = true;
    auto dialog = Open();
    auto* hfLabel = Control<QLabel>(*dialog, "lblFontHF");
    auto* hfButton = Control<QPushButton>(*dialog, "cmdFontHF");
    EXPECT_FALSE(hfLabel->isEnabled());
    EXPECT_FALSE(hfButton->isEnabled());
    // One click switches the rule off and enables both controls at once, before OK.
    Control<QCheckBox>(*dialog, "chkFontHF")->click();
    EXPECT_TRUE(hfLabel->isEnabled());
    EXPECT_TRUE(hfButton->isEnabled());

    fontAnswer = std::nullopt;  // cancelled
    Control<QPushButton>(*dialog, "cmdFont")->click();
    EXPECT_EQ(Control<QLabel>(*dialog, "lblFont")->text().toStdString(),
              "Courier New, 10 " + messages[Msg::PointsUnit]);
    // Points become whole numbers with halves going to the even neighbour: 12.5 gives 12 here, and
    // 7.5 gives 8 for the header font below.
    fontAnswer = ui::FontChoice{"DejaVu Sans", 12.5};
    Control<QPushButton>(*dialog, "cmdFont")->click();
    EXPECT_EQ(Control<QLabel>(*dialog, "lblFont")->text().toStdString(),
              "DejaVu Sans, 12 " + messages[Msg::PointsUnit]);
    fontAnswer = ui::FontChoice{"Liberation Serif", 7.5};
    hfButton->click();
    // The cancelled chooser counts too: two calls from cmdFont and one from cmdFontHF.
    ASSERT_EQ(fontPresets.size(), 3u);
    EXPECT_EQ(fontPresets[0].name, "Courier New");
    // The second chooser again starts from Courier New, since the cancelled one changed nothing.
    EXPECT_EQ(fontPresets[1].name, "Courier New");
    EXPECT_EQ(fontPresets[2].points, 8);
    EXPECT_EQ(settings.FontName, "Courier New") << "nothing stored before OK";
    ClickOK(*dialog);
    EXPECT_EQ(settings.FontName, "DejaVu Sans");
    EXPECT_EQ(settings.FontSize, 12);
    EXPECT_EQ(settings.FontNameHF, "Liberation Serif");
    EXPECT_EQ(settings.FontSizeHF, 8);
    EXPECT_FALSE(settings.Font80HF);
}

TEST_F(OptionsTest, ProgramChooserFillsTheViewerBox) {
    auto dialog = Open();
    // The answers are used in order: the first chooser is cancelled, the second returns a file.
    dialogs.openFiles = {std::nullopt, QStringLiteral("/usr/bin/mousepad")};
    Control<QPushButton>(*dialog, "cmdBrowse")->click();
    EXPECT_EQ(Box(*dialog, "txtViewer")->text(), "xdg-open") << "a cancelled chooser changes nothing";
    Control<QPushButton>(*dialog, "cmdBrowse")->click();
    EXPECT_EQ(Box(*dialog, "txtViewer")->text(), "/usr/bin/mousepad");
    ASSERT_EQ(dialogs.openTypes.size(), 2u);
    EXPECT_EQ(dialogs.openTypes[0], QStringList{"All files (*)"});
    Control<QPushButton>(*dialog, "cmdCancel")->click();
    // The chosen program was only in the box, so Cancel leaves the setting as it was.
    EXPECT_EQ(settings.TextViewer, "xdg-open");
}

// Landscape is clicked first because portrait is the default; in this order each click has to
// change the choice.
TEST_F(OptionsTest, OrientationPicturesSelectTheirOption) {
    auto dialog = Open();
    dialog->SelectTab(2);
    QTest::mouseClick(Control<QWidget>(*dialog, "picLand"), Qt::LeftButton);
    EXPECT_TRUE(Control<QRadioButton>(*dialog, "optLand")->isChecked());
    QTest::mouseClick(Control<QWidget>(*dialog, "picPort"), Qt::LeftButton);
    EXPECT_TRUE(Control<QRadioButton>(*dialog, "optPort")->isChecked());
}

TEST_F(OptionsTest, PrinterDialogFromThePrinterButton) {
    settings.PrinterName = "Office";
    surface.stripLeftMm = 30;  // the stored 20 mm are out of reach
    auto dialog = Open();
    // Set up before the click, because the click opens a modal dialog and does not return until
    // that dialog is closed.
    dialogtest::WhenModalOpens([](QDialog& printer) {
        EXPECT_EQ(printer.windowTitle(), "Kartolin - Select printer");
        printer.findChild<QComboBox*>("cmbPrinter")->setCurrentIndex(1);
        printer.findChild<QPushButton*>("cmdOK")->click();
    });
    Control<QPushButton>(*dialog, "cmdPrinter")->click();
    // The printer dialog's own OK changes the setting at once, before the Options dialog is
    // confirmed.
    EXPECT_EQ(settings.PrinterName, "Laser");
    EXPECT_EQ(Control<QLabel>(*dialog, "lblPrinter")->text(), "Laser");
    // The printer may have changed: the margins are checked although none was typed.
    dialogs.answers = {QMessageBox::No};
    // The stored 20 mm lie inside the 30 mm strip, so OK asks once; No lets it finish with the
    // margins unchanged.
    ClickOK(*dialog);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(Stored("PrinterName"), "Laser");
}

TEST_F(OptionsTest, FailedSaveIsReported) {
    // A folder where the store file should be: the save cannot replace it.
    tree.Dir("config/Kartolin 3.0.ini", 0);
    auto dialog = Open();
    // Gives OK a changed value to save, which can then be looked for in the settings.
    SetText(*dialog, "txtWidth", "70");
    ClickOK(*dialog);
    // A failed save is reported once, and the new width is not rolled back.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("could not be saved")) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(settings.TextWidth, 70) << "the value is in force for this session";
}

}  // namespace
