// The Format and Columns dialogs, and the preview listings behind the Format dialog's
// pictures.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <set>

#include "tests/ui_dialogs_qt/DialogFixture.h"
#include "ui/ColumnsDialog.h"
#include "ui/FormatDialog.h"
#include "ui/widgets/PreviewListing.h"
#include "lang/Msg.h"

using namespace kartolin;
using kartolin::lang::Msg;

namespace {

using ui::ColumnsDialog;
using ui::FormatDialog;

// The position in this array is the style number that the button stands for, from 0 for optNoSub
// to 5 for optFind. Tests use it to go from a style to its button, so the order must follow the
// values of ListingFormat.
constexpr std::array<const char*, 6> kStyleButtons{"optNoSub", "optSub", "optSubTree", "optTree", "optFull", "optFind"};

// Opens Format dialogs and counts how often they call back after a change. Whether search windows
// exist is passed in rather than asked of the platform, so both situations can be tested on one
// system.
class FormatDialogTest : public dialogtest::DialogTest {
protected:
    // By default as on a platform with search windows (Windows), where every style is offered.
    std::unique_ptr<FormatDialog> Open(bool findWindowsExist = true) {
        auto dialog = std::make_unique<FormatDialog>(
            Context(), [this] { ++labelBuilds; }, findWindowsExist);
        dialog->show();
        return dialog;
    }
    // Counts the calls of the dialog's callback: one for each OK, none for a click on a style or
    // for Cancel.
    int labelBuilds = 0;
};

// Visits the six styles in turn. The dialog must open with exactly the matching button checked,
// show its preview, and leave the settings alone until OK.
TEST_F(FormatDialogTest, OpensOnTheStyleAndStoresTheChosenOne) {
    for (int style = 0; style <= 5; ++style) {
        SCOPED_TRACE(style);
        settings.Format = static_cast<settings::ListingFormat>(style);
        auto dialog = Open();
        for (int b = 0; b <= 5; ++b) {
            EXPECT_EQ(Control<QRadioButton>(*dialog, kStyleButtons[static_cast<std::size_t>(b)])->isChecked(),
                      b == style);
        }
        EXPECT_EQ(dialog->PreviewStyle(), style);
        // Picks a different button in each round: style 3 leads to 5, style 4 wraps round to 0.
        // The click is therefore a real change every time.
        const int next = (style + 2) % 6;
        Control<QRadioButton>(*dialog, kStyleButtons[static_cast<std::size_t>(next)])->click();
        EXPECT_EQ(settings.Format, style) << "a click changes only the preview";
        EXPECT_EQ(dialog->PreviewStyle(), next);
        Control<QPushButton>(*dialog, "cmdOK")->click();
        EXPECT_EQ(settings.Format, next);
        EXPECT_EQ(Stored("Format"), std::to_string(next));
    }
    // Six rounds with one OK each. A higher count would mean that a click on a style had called
    // back as well.
    EXPECT_EQ(labelBuilds, 6);
}

// This style is valid in the settings but has no button in the dialog. Opening selects nothing and
// PreviewStyle gives -1. Cancel keeps the style, while OK with no button checked replaces it by
// the full-path list, stored as 4. The second half depends on the first having left the settings
// unchanged.
TEST_F(FormatDialogTest, StyleSixShowsNoButtonOKStoresTheButtonsStyleCancelKeepsSix) {
    settings.Format = settings::kListFile;
    {
        auto dialog = Open();
        for (const char* name : kStyleButtons) EXPECT_FALSE(Control<QRadioButton>(*dialog, name)->isChecked()) << name;
        EXPECT_EQ(dialog->PreviewStyle(), -1);
        Control<QPushButton>(*dialog, "cmdCancel")->click();
        EXPECT_EQ(settings.Format, settings::kListFile);
        EXPECT_FALSE(StoreWritten());
        EXPECT_EQ(labelBuilds, 0);
    }
    {
        auto dialog = Open();
        Control<QPushButton>(*dialog, "cmdOK")->click();
        EXPECT_EQ(settings.Format, settings::kFullPathList) << "no button selected reads as the full-path list";
        EXPECT_EQ(Stored("Format"), "4");
        EXPECT_EQ(labelBuilds, 1);
    }
}

TEST_F(FormatDialogTest, ThePreviewFollowsTheButtons) {
    settings.Format = settings::kNoSubdirectories;
    auto dialog = Open();
    auto* picture = Control<QLabel>(*dialog, "picPreview");
    std::set<qint64> seen;
    for (int b = 0; b <= 5; ++b) {
        Control<QRadioButton>(*dialog, kStyleButtons[static_cast<std::size_t>(b)])->click();
        ASSERT_FALSE(picture->pixmap().isNull());
        seen.insert(picture->pixmap().toImage().cacheKey());
    }
    EXPECT_EQ(seen.size(), 6u) << "each style has its own picture";

    // The arrow keys move the selection, and the preview with it.
    dialog->activateWindow();
    // Keys and focus need an active window, so the test waits for it before sending the arrow key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* first = Control<QRadioButton>(*dialog, "optNoSub");
    // The loop above ended on the last button, so the first one is selected again to give the
    // arrow key a known start. Down then leads from style 0 to style 1 in the preview, while
    // settings.Format stays 0 because OK was not clicked.
    first->click();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_TRUE(Control<QRadioButton>(*dialog, "optSub")->isChecked());
    EXPECT_EQ(dialog->PreviewStyle(), 1);
    EXPECT_EQ(settings.Format, 0);
}

// Without search windows (Linux) the style is shown, disabled, with the reason as tooltip.
// A style 5 that comes from the settings stays checked with its preview, matching the main
// window's label, until another style is chosen.
TEST_F(FormatDialogTest, TheFindWindowStyleIsOfferedOnlyWhereSearchWindowsExist) {
    for (const bool exist : {true, false}) {
        SCOPED_TRACE(exist);
        settings.Format = settings::kNoSubdirectories;
        auto dialog = Open(exist);
        auto* find = Control<QRadioButton>(*dialog, "optFind");
        EXPECT_EQ(find->isEnabled(), exist);
        EXPECT_EQ(find->toolTip(), ui::ToQt(messages[exist ? Msg::TipFindStyle : Msg::TipFindStyleUnavailable]));
        // Clicking a disabled button has no effect, so afterwards the button is checked exactly
        // when search windows exist.
        find->click();
        EXPECT_EQ(find->isChecked(), exist);
    }
    // The style may already be in the settings although it cannot be chosen here. Its button is
    // then checked and disabled, so the focus has to go to another one. Once a different style is
    // picked and confirmed, style 5 is replaced like any other.
    settings.Format = settings::kFindWindowList;
    auto dialog = Open(false);
    EXPECT_TRUE(Control<QRadioButton>(*dialog, "optFind")->isChecked());
    EXPECT_EQ(dialog->PreviewStyle(), settings::kFindWindowList);
    EXPECT_EQ(dialog->focusWidget(), Control<QRadioButton>(*dialog, "optNoSub"))
        << "the first style that can be chosen";
    Control<QRadioButton>(*dialog, "optSub")->click();
    Control<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_EQ(settings.Format, settings::kIncludeSubdirectories);
}

// The double click on optTree both selects style 3, kDirectoryView, and confirms it. On optFind it
// must not confirm: the dialog stays open and the settings keep the style from the first half,
// which is why the two halves run in this order.
TEST_F(FormatDialogTest, DoubleClickIsOKExceptOnTheFindList) {
    settings.Format = settings::kIncludeSubdirectories;
    {
        auto dialog = Open();
        auto* tree = Control<QRadioButton>(*dialog, "optTree");
        QTest::mouseDClick(tree, Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(settings.Format, settings::kDirectoryView);
    }
    {
        auto dialog = Open();
        QTest::mouseDClick(Control<QRadioButton>(*dialog, "optFind"), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(settings.Format, settings::kDirectoryView);
    }
}

// The Columns dialog saves on its own OK. Cancelling the Format dialog later must not take that
// back, so the attribute column stays on and the stored switches turn from 10110 into 10111.
TEST_F(FormatDialogTest, ColumnsChosenFromTheFormatDialogStayWhenItIsCancelled) {
    settings.FShow = {true, false, true, true, false};
    auto dialog = Open();
    // Must be set up before the click on Command1. The Columns dialog is modal, so that click
    // returns after the dialog has closed, and the timer has to answer it in the meantime.
    dialogtest::WhenModalOpens([](QDialog& columns) {
        EXPECT_EQ(columns.windowTitle(), "Kartolin - Columns");
        columns.findChild<QCheckBox*>("chkAttr")->setChecked(true);
        columns.findChild<QPushButton*>("cmdOK")->click();
    });
    Control<QPushButton>(*dialog, "Command1")->click();
    Control<QPushButton>(*dialog, "cmdCancel")->click();
    EXPECT_TRUE(settings.FShow[settings::kColAttributes]);
    EXPECT_EQ(Stored("FShow"), "10111");
}

// Opens the Columns dialog directly, without going through the Format dialog, on the same fixture
// settings.
class ColumnsDialogTest : public FormatDialogTest {
protected:
    std::unique_ptr<ColumnsDialog> OpenColumns() {
        auto dialog = std::make_unique<ColumnsDialog>(Context());
        dialog->show();
        return dialog;
    }
};

// Unlike the size in the Filter dialog, the level is not rounded: "1.5" is refused. A plus sign
// and surrounding spaces are accepted. The range is 0 to the largest int32_t, so "-1" and
// "2147483648" fall just outside it.
TEST_F(ColumnsDialogTest, LevelMustBeAWholeNumber) {
    const std::vector<std::pair<const char*, int32_t>> accepted = {
        {"0", 0}, {"3", 3}, {" 12 ", 12}, {"+2", 2}, {"2147483647", 2147483647}};
    for (const auto& [text, level] : accepted) {
        SCOPED_TRACE(text);
        auto dialog = OpenColumns();
        Control<QLineEdit>(*dialog, "txtLevel")->setText(QString::fromLatin1(text));
        Control<QPushButton>(*dialog, "cmdOK")->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(settings.SubLevel, level);
        EXPECT_EQ(Stored("SubLevel"), std::to_string(level));
    }
    for (const char* text : {"1.5", "abc", "2x", "", "-1", "2147483648", "1e2"}) {
        SCOPED_TRACE(text);
        settings.SubLevel = 4;
        settings.FShow = {true, false, true, true, false};
        dialogs.messages.clear();
        auto dialog = OpenColumns();
        auto* level = Control<QLineEdit>(*dialog, "txtLevel");
        level->setText(QString::fromLatin1(text));
        // Changes a second control so that the refusal can be shown to drop the whole dialog: the
        // short-name column must still be off afterwards.
        Control<QCheckBox>(*dialog, "chkDOS")->setChecked(true);
        Control<QPushButton>(*dialog, "cmdOK")->click();
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialog->focusWidget(), level);
        EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("from 0 to 2,147,483,647")))
            << "says what is allowed: " << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(settings.SubLevel, 4);
        EXPECT_FALSE(settings.FShow[settings::kColShortName]) << "nothing is taken over";
    }
}

// Flips all nine boxes and expects the exact opposite of the starting switches. Files go from
// 01001 to 10110 and directories from 1010 to 0101. The box names are listed in the index order of
// FShow and TShow, so a box tied to the wrong column fails by name.
TEST_F(ColumnsDialogTest, SwitchesMapToTheColumns) {
    settings.FShow = {false, true, false, false, true};
    settings.TShow = {true, false, true, false};
    settings.SubLevel = 2;
    auto dialog = OpenColumns();
    EXPECT_EQ(Control<QLineEdit>(*dialog, "txtLevel")->text(), "2");
    const std::array<const char*, 5> files{"chkName", "chkDOS", "chkSize", "chkTime", "chkAttr"};
    const std::array<const char*, 4> dirs{"chkTFiles", "chkTSize", "chkTTFiles", "chkTTSize"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto* box = Control<QCheckBox>(*dialog, files[i]);
        EXPECT_EQ(box->isChecked(), settings.FShow[i]) << files[i];
        box->setChecked(!box->isChecked());
    }
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        auto* box = Control<QCheckBox>(*dialog, dirs[i]);
        EXPECT_EQ(box->isChecked(), settings.TShow[i]) << dirs[i];
        box->setChecked(!box->isChecked());
    }
    Control<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_EQ(settings.FShow, (std::array<bool, 5>{true, false, true, true, false}));
    EXPECT_EQ(settings.TShow, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(Stored("FShow"), "10110");
    EXPECT_EQ(Stored("TShow"), "0101");

    // Help counts one call and leaves the dialog usable, since Cancel is clicked next. The columns
    // saved before stay as they are.
    auto help = OpenColumns();
    Control<QPushButton>(*help, "cmdHelp")->click();
    EXPECT_EQ(helpCalls, 1);
    Control<QPushButton>(*help, "cmdCancel")->click();
    EXPECT_EQ(settings.FShow, (std::array<bool, 5>{true, false, true, true, false}));
}

// The previews are real listings: each style shows its own marks, in the user's columns
// and language.
class PreviewTest : public dialogtest::DialogTest {
protected:
    // Reads the fixture's members at the time of the call, so a test can change columns or
    // messages and simply ask again.
    std::string Preview(int style) { return ui::PreviewText(style, settings, messages, locale); }
};

// Tells the styles apart by marks in their text. The sample folder Letters has a subfolder 2024
// that holds "tax return.pdf": style 0 must leave that file out, style 1 gives the subfolder a
// heading, style 2 indents the file and style 4 prints its whole path.
TEST_F(PreviewTest, EachStylePrintsWhatItsListingsPrint) {
    const std::string noSub = Preview(0);
    const std::string sub = Preview(1);
    const std::string tree = Preview(2);
    const std::string dirView = Preview(3);
    const std::string full = Preview(4);
    const std::string find = Preview(5);
    for (const std::string* text : {&noSub, &sub, &tree, &dirView, &full, &find}) {
        EXPECT_FALSE(text->empty());
        EXPECT_NE(text->find("\r\n"), std::string::npos) << "CR LF lines, as the text writer writes them";
    }
    // A style number without a sample listing gives an empty text.
    EXPECT_EQ(Preview(6), "");

    EXPECT_NE(noSub.find(messages[Msg::DirectoryPathHeading] + " /home/anna/Letters"), std::string::npos) << noSub;
    EXPECT_EQ(noSub.find("tax return.pdf"), std::string::npos) << "no subdirectories";
    EXPECT_NE(sub.find(messages[Msg::DirectoryPathHeading] + " /home/anna/Letters/2024"), std::string::npos) << sub;
    EXPECT_NE(tree.find("   tax return.pdf"), std::string::npos) << "the tree indents the subdirectory's files\n"
                                                                 << tree;
    EXPECT_NE(dirView.find(messages[Msg::DirHeadingDirectory]), std::string::npos) << dirView;
    EXPECT_EQ(full.find(messages[Msg::DirectoryPathHeading]), std::string::npos) << "full paths have no headings\n"
                                                                                 << full;
    // The line end belongs to the search text: in this style nothing may follow the path on its
    // line.
    EXPECT_NE(full.find("/home/anna/Letters/2024/tax return.pdf\r\n"), std::string::npos) << full;
    EXPECT_NE(find.find(messages[Msg::HeadingFolder]), std::string::npos) << find;
    // Totals and free space close the listings that have them.
    EXPECT_NE(sub.find(messages[Msg::TotalsIn]), std::string::npos);
    EXPECT_NE(sub.find(messages[Msg::FreeOf]), std::string::npos);
    EXPECT_EQ(full.find(messages[Msg::FreeOf]), std::string::npos);
}

TEST_F(PreviewTest, FollowsTheUsersColumnsAndLanguage) {
    // Just the fourth switch differs between the two settings, so the date that appears in the
    // second listing is due to that column.
    settings.FShow = {true, false, true, false, false};  // no date column
    const std::string without = Preview(1);
    EXPECT_EQ(without.find("2024/03/01"), std::string::npos) << without;
    settings.FShow = {true, false, true, true, false};
    EXPECT_NE(Preview(1).find("2024/03/01 08:15"), std::string::npos) << Preview(1);

    // A separate settings object chooses the language, so the columns set above stay in force for
    // the German listing.
    settings::Settings german;
    german.Language = "deutsch.ini";
    messages = lang::LoadMessages(german, dialogtest::kResources).messages;
    EXPECT_NE(Preview(1).find("Verzeichnis /home/anna/Letters"), std::string::npos) << Preview(1);
}

}  // namespace
