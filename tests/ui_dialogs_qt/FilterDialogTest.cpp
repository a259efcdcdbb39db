// The Filter dialog: what it shows for the settings, what OK stores and saves, what it
// refuses, and that Cancel changes nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/ui_dialogs_qt/DialogFixture.h"
#include "ui/FilterDialog.h"
#include "lang/Msg.h"

using namespace kartolin;
using kartolin::lang::Msg;

namespace {

using ui::FilterDialog;

// Opens Filter dialogs on the fixture's settings, messages and number format. Tests change those
// members first, then open a dialog, work its controls by object name and read back both the
// settings and the store on disk.
class FilterDialogTest : public dialogtest::DialogTest {
protected:
    // Returns a dialog that is already shown and not run modally, so the test goes on at once and
    // owns it. The second argument is the dialog's callback, which here just counts its calls.
    std::unique_ptr<FilterDialog> Open() {
        auto dialog = std::make_unique<FilterDialog>(Context(), [this] { ++labelBuilds; });
        dialog->show();
        return dialog;
    }
    // Goes up by one for an accepted OK and stays at 0 after Cancel. A test that opens several
    // dialogs has to reset it to count per dialog.
    int labelBuilds = 0;
};

// Each case opens the dialog on some settings and clicks OK without touching a control, so
// whatever differs afterwards was changed by the trip through the controls. Valid values must come
// back as they were. A sort order outside 1..5 or an attribute state outside 0..2 has no button to
// select and comes back as 0.
TEST_F(FilterDialogTest, ShowsTheSettingsAndStoresThemUnchangedOnOK) {
    struct Case {
        const char* what;
        std::function<void(settings::Settings&)> set;
        // These two fields hold what the settings must contain after OK. They differ from what the
        // case sets just where a value is out of range: Attr {3, 2, 9, 1, -1} comes back as {0, 2,
        // 0, 1, 0}.
        int16_t storedOrderBy;
        std::array<int16_t, 5> storedAttr;
    };
    const std::vector<Case> cases = {
        {"defaults", [](settings::Settings&) {}, 1, {2, 2, 0, 0, 2}},
        {"every switch on, descending by size",
         [](settings::Settings& s) {
             s.Filter = {true, true, true, true};
             s.FilterName = "*.txt, *.doc";
             s.FilterSizeMin = false;
             s.FilterSize = 1500;
             s.FilterDateMin = {2001, 2, 3};
             s.FilterDateMax = {2024, 11, 30};
             s.Attr = {1, 0, 2, 1, 0};
             s.OrderBy = 3;
             s.OrderAZ = false;
         },
         3,
         {1, 0, 2, 1, 0}},
        {"order by extension", [](settings::Settings& s) { s.OrderBy = 5; }, 5, {2, 2, 0, 0, 2}},
        {"order outside 1..5 stores 0", [](settings::Settings& s) { s.OrderBy = 7; }, 0, {2, 2, 0, 0, 2}},
        {"order 0 stores 0", [](settings::Settings& s) { s.OrderBy = 0; }, 0, {2, 2, 0, 0, 2}},
        {"attribute state outside 0..2 stores 0",
         [](settings::Settings& s) {
             s.Attr = {3, 2, 9, 1, -1};
         },
         1,
         {0, 2, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings = settings::Settings{};
        c.set(settings);
        // The copy has to be taken before the dialog opens, because OK writes into the same
        // settings object. Comparing with settings itself afterwards would compare the result with
        // itself.
        settings::Settings expected = settings;
        expected.OrderBy = c.storedOrderBy;
        expected.Attr = c.storedAttr;
        labelBuilds = 0;

        auto dialog = Open();
        EXPECT_EQ(Control<QCheckBox>(*dialog, "chkName")->isChecked(), settings.Filter[0]);
        EXPECT_EQ(Control<QCheckBox>(*dialog, "chkAttr")->isChecked(), settings.Filter[3]);
        EXPECT_EQ(Control<QLineEdit>(*dialog, "txtName")->text().toStdString(), settings.FilterName);
        // Entry 0 of the size box means "at least" and entry 1 "at most", so FilterSizeMin true
        // selects entry 0.
        EXPECT_EQ(Control<QComboBox>(*dialog, "cmbSize")->currentIndex(), settings.FilterSizeMin ? 0 : 1);
        EXPECT_EQ(Control<QLineEdit>(*dialog, "txtSize")->text().toInt(), settings.FilterSize);
        EXPECT_EQ(Control<QDateEdit>(*dialog, "DTPickMin")->date(),
                  QDate(settings.FilterDateMin.year, settings.FilterDateMin.month, settings.FilterDateMin.day));
        ClickOK(*dialog);

        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(settings.Filter, expected.Filter);
        EXPECT_EQ(settings.FilterName, expected.FilterName);
        EXPECT_EQ(settings.FilterSizeMin, expected.FilterSizeMin);
        EXPECT_EQ(settings.FilterSize, expected.FilterSize);
        EXPECT_EQ(settings.FilterDateMin, expected.FilterDateMin);
        EXPECT_EQ(settings.FilterDateMax, expected.FilterDateMax);
        EXPECT_EQ(settings.Attr, expected.Attr);
        EXPECT_EQ(settings.OrderBy, expected.OrderBy);
        EXPECT_EQ(settings.OrderAZ, expected.OrderAZ);
        EXPECT_EQ(labelBuilds, 1);
        // Saved at once, in the encodings of the store.
        EXPECT_EQ(Stored("OrderBy"), std::to_string(expected.OrderBy));
        EXPECT_EQ(Stored("FilterSize"), std::to_string(expected.FilterSize));
        EXPECT_EQ(Stored("FilterName"), expected.FilterName);
    }
}

// Rounding comes before the range check. -0.4 becomes 0 and is accepted, whereas -0.6 becomes -1
// and is refused. Exact halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The
// upper limit is the largest int32_t, so 2147483648 is one too many. Spaces around the number are
// allowed, but not between sign and digits, and neither exponents nor an empty box count as a
// number.
TEST_F(FilterDialogTest, SizeIsRoundedHalfToEvenOrRefused) {
    const std::vector<std::pair<const char*, int32_t>> accepted = {
        {"12.5", 12}, {"13.5", 14}, {"12.4", 12}, {" 7 ", 7},
        {"-0.4", 0},  {"0.5", 0},   {"0", 0},     {"2147483647", 2147483647}};
    for (const auto& [text, size] : accepted) {
        SCOPED_TRACE(text);
        auto dialog = Open();
        Control<QLineEdit>(*dialog, "txtSize")->setText(QString::fromLatin1(text));
        ClickOK(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(settings.FilterSize, size);
    }
    // Sizes run from 0 kb up; the message says so.
    const std::vector<const char*> refused = {"abc", "12abc", "", "1,5", "2147483648", "1e3", "- 4", "-3", "-0.6"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        settings = settings::Settings{};
        // 99 and "*.old" are markers: they differ from what is typed into the boxes, so a partial
        // takeover before the refusal would show up in the last two checks.
        settings.FilterSize = 99;
        settings.FilterName = "*.old";
        dialogs.messages.clear();
        auto dialog = Open();
        Control<QLineEdit>(*dialog, "txtName")->setText("*.new");
        auto* size = Control<QLineEdit>(*dialog, "txtSize");
        size->setText(QString::fromLatin1(text));
        ClickOK(*dialog);
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
        // An ASSERT rather than an EXPECT, because the lines below index the first message and
        // must not run on an empty list.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("from 0 to 2,147,483,647 kb")))
            << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(dialog->focusWidget(), size);
        // Nothing was taken over, not even the other boxes.
        EXPECT_EQ(settings.FilterSize, 99);
        EXPECT_EQ(settings.FilterName, "*.old");
    }
}

// The refusal is a text of the language file: a German user reads it in German, and a
// language file that lacks it falls back to the English text.
TEST_F(FilterDialogTest, RefusalSpeaksTheUsersLanguage) {
    // LoadMessages looks for the language file in one folder, so copies of the real files are put
    // next to the made-up partial one.
    const std::string data = tree.Path("share");
    for (const char* file : {"english.ini", "deutsch.ini", "nederlands.ini"}) {
        tree.File(std::string("share/") + file, testsupport::ReadFile(dialogtest::kResources + "/" + file), 0);
    }
    // Holds a language name and a single numbered text, but not the refusal, so the refusal shown
    // for this language can come from the fallback alone.
    tree.File("share/partial.ini", "[Messages]\r\nLanguage=Partial\r\n13=Gut\r\n", 0);
    const std::vector<std::pair<const char*, QString>> cases = {
        {"deutsch.ini", QStringLiteral("Die Größe \"abc\" ist nicht zulässig")},
        {"nederlands.ini", QStringLiteral("De grootte \"abc\" is niet toegestaan")},
        {"partial.ini", QStringLiteral("The size \"abc\" is not allowed")},
    };
    for (const auto& [language, expected] : cases) {
        SCOPED_TRACE(language);
        settings::Settings chosen;
        chosen.Language = language;
        // The context is created at the first opening and reused afterwards, so the dialogs of the
        // later rounds must pick up the messages replaced here through that same context.
        messages = lang::LoadMessages(chosen, data).messages;
        dialogs.messages.clear();
        auto dialog = Open();
        Control<QLineEdit>(*dialog, "txtSize")->setText(QStringLiteral("abc"));
        ClickOK(*dialog);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.startsWith(expected)) << dialogs.messages[0].text.toStdString();
        EXPECT_FALSE(dialogs.messages[0].text.contains(u'%')) << "every placeholder is filled";
    }
}

// With the comma as decimal separator "13,5" is read as 13.5 and rounds to the even 14. The point
// is now the thousands separator, and "13.5" is refused rather than read as 135 or 14.
TEST_F(FilterDialogTest, SizeUsesTheUsersDecimalSeparator) {
    locale.decimalSeparator = ",";
    locale.thousandsSeparator = ".";
    auto dialog = Open();
    Control<QLineEdit>(*dialog, "txtSize")->setText("13,5");
    ClickOK(*dialog);
    EXPECT_EQ(settings.FilterSize, 14);

    auto second = Open();
    Control<QLineEdit>(*second, "txtSize")->setText("13.5");
    ClickOK(*second);
    EXPECT_TRUE(second->isVisible()) << "13.5 is no number where the comma is the decimal separator";
}

// The letter in an attribute button's name gives the state and the digit the position in Attr: N
// stores 0, Y stores 1 and X stores 2. Starting from the default {2, 2, 0, 0, 2}, the clicks on
// X1, Y4 and N0 give {0, 2, 0, 0, 1}. On disk the five states are written as digits without
// separators, "02001", and a switch as a word.
TEST_F(FilterDialogTest, ChoicesMapToTheirCodes) {
    auto dialog = Open();
    Control<QComboBox>(*dialog, "cmbSize")->setCurrentIndex(1);  // "At most"
    Control<QRadioButton>(*dialog, "chkX1")->click();            // read-only: either
    Control<QRadioButton>(*dialog, "chkY4")->click();            // directory: must be set
    Control<QRadioButton>(*dialog, "chkN0")->click();            // archive: must be clear
    Control<QRadioButton>(*dialog, "optDate")->click();
    Control<QRadioButton>(*dialog, "optZA")->click();
    Control<QCheckBox>(*dialog, "chkName")->setChecked(false);
    ClickOK(*dialog);
    EXPECT_FALSE(settings.FilterSizeMin);
    EXPECT_EQ(settings.Attr, (std::array<int16_t, 5>{0, 2, 0, 0, 1}));
    EXPECT_EQ(settings.OrderBy, 4);
    EXPECT_FALSE(settings.OrderAZ);
    EXPECT_FALSE(settings.Filter[0]);
    EXPECT_EQ(settings.FilterName, "*.*") << "a switched-off filter keeps its patterns";
    EXPECT_EQ(Stored("FilterSizeMin"), "False");
    EXPECT_EQ(Stored("Attr"), "02001");
}

// The size box holds "abc", which OK would refuse. Cancel must not check it, so no message may
// appear. The store file must still be empty or absent, since a save of unchanged settings would
// also count as writing.
TEST_F(FilterDialogTest, CancelChangesNothingAndWritesNothing) {
    settings.FilterName = "*.txt";
    const settings::Settings before = settings;
    auto dialog = Open();
    Control<QLineEdit>(*dialog, "txtName")->setText("*.jpg");
    Control<QLineEdit>(*dialog, "txtSize")->setText("abc");
    Control<QRadioButton>(*dialog, "optExt")->click();
    Control<QCheckBox>(*dialog, "chkDate")->setChecked(true);
    Control<QPushButton>(*dialog, "cmdCancel")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(settings.FilterName, before.FilterName);
    EXPECT_EQ(settings.OrderBy, before.OrderBy);
    EXPECT_EQ(settings.Filter, before.Filter);
    EXPECT_EQ(labelBuilds, 0);
    EXPECT_FALSE(StoreWritten());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The key goes to the name box, not to the dialog, to show that F1 is caught even while a text box
// has the focus. The help callback of the context does the counting.
TEST_F(FilterDialogTest, CaptionsComeFromTheMessagesAndF1OpensTheHelp) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Kartolin - Filter");
    EXPECT_EQ(Control<QCheckBox>(*dialog, "chkName")->text().toStdString(), messages[Msg::FilterByName]);
    EXPECT_EQ(Control<QComboBox>(*dialog, "cmbSize")->itemText(1).toStdString(), messages[Msg::SizeAtMost]);
    EXPECT_EQ(Control<QRadioButton>(*dialog, "optAZ")->text().toStdString(), messages[Msg::SortAscending]);
    // The sort options show their texts without the access keys of the Columns dialog.
    EXPECT_EQ(Control<QRadioButton>(*dialog, "optName")->text(), "Name");

    auto* name = Control<QLineEdit>(*dialog, "txtName");
    dialog->activateWindow();
    name->setFocus();
    QTest::keyClick(name, Qt::Key_F1);
    EXPECT_EQ(helpCalls, 1);
    EXPECT_EQ(name->text(), "*.*") << "F1 never reaches the text box";
}

TEST_F(FilterDialogTest, TextBoxesSelectTheirTextOnFocus) {
    settings.FilterName = "*.txt,*.doc";
    auto dialog = Open();
    dialog->activateWindow();
    // Focus events reach a widget when its window is active, so the test stops here if the window
    // does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* name = Control<QLineEdit>(*dialog, "txtName");
    auto* size = Control<QLineEdit>(*dialog, "txtSize");
    // The size box takes the focus first so that the name box really gains it on the next line.
    // Setting the focus on a widget that already has it would send no focus event.
    size->setFocus(Qt::TabFocusReason);
    name->setFocus(Qt::MouseFocusReason);
    // Lets work queued by the focus change finish before the selection is read.
    QApplication::processEvents();
    EXPECT_EQ(name->selectedText(), "*.txt,*.doc");
    QTest::keyClicks(name, "*.png");
    EXPECT_EQ(name->text(), "*.png") << "typing replaces the text";
    // A click into the box selects as well (the click's own cursor placement comes first).
    size->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(3, name->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(name->selectedText(), "*.png");
}

}  // namespace
