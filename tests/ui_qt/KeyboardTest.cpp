// The main window for a keyboard user and in other languages: the tab order follows the
// layout and enters the output group at its checked target, Enter is OK wherever the focus
// is, buttons keep their width when the window grows, and a language chosen in the
// Options dialog applies at once.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

#include "lang/Messages.h"
#include "lang/Msg.h"
#include "tests/ui_qt/MainWindowFixture.h"
#include "ui/FilterDialog.h"
#include "ui/OptionsDialog.h"

namespace uitest {
namespace {

using kartolin::lang::Msg;

class MainWindowKeyboardTest : public MainWindowTest {
protected:
    void OpenActive() {
        Open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The controls that Tab visits from the focus on, `count` of them.
    std::vector<std::string> Tabbing(std::size_t count) {
        std::vector<std::string> visited;
        for (std::size_t i = 0; i < count; ++i) {
            visited.push_back(Str(window->focusWidget()->objectName()));
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        }
        return visited;
    }
};

TEST_F(MainWindowKeyboardTest, TabFollowsTheLayoutAndEntersTheTargetsAtTheCheckedOne) {
    Store({{"OutputTo", "2"}});
    services.printerInstalled = [] { return true; };
    OpenActive();
    EXPECT_EQ(Str(window->focusWidget()->objectName()), "cmdOK");
    Child<QPushButton>("cmdBrowse")->setFocus();
    const std::vector<std::string> expected = {"cmdBrowse", "cmdFilter", "cmdFormat",  "optScreen",
                                               "cmdLoad",   "cmdSave",   "cmdOptions", "cmdOK",
                                               "cmdCancel", "cmdHelp",   "cmdPreview", "cmdBrowse"};
    EXPECT_EQ(Tabbing(expected.size()), expected);

    // The arrows change the target; Tab then enters the group at the new one.
    Child<QRadioButton>("optScreen")->setFocus();
    QTest::keyClick(window->focusWidget(), Qt::Key_Left);
    EXPECT_EQ(window->GetOutputTo(), 1);
    Child<QPushButton>("cmdFormat")->setFocus();
    EXPECT_EQ(Tabbing(2), (std::vector<std::string>{"cmdFormat", "optFile"}));
}

TEST_F(MainWindowKeyboardTest, EnterIsOKWhereverTheFocusIs) {
    Store({{"OutputTo", "1"}, {"Path", tree.root()}});
    OpenActive();
    for (const char* name :
         {"cmdBrowse", "cmdFilter", "cmdFormat", "optFile", "cmdLoad", "cmdOptions", "cmdOK", "cmdCancel", "cmdHelp"}) {
        SCOPED_TRACE(name);
        dialogs.saves.push_back(std::nullopt);  // OK asks for the output file; cancelled
        QWidget* control = Child(name);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_TRUE(dialogs.saves.empty()) << "OK was not pressed";
        EXPECT_TRUE(window->isVisible());
        dialogs.saves.clear();
    }
    EXPECT_EQ(dialogs.saveCalls.size(), 9u);
}

TEST_F(MainWindowKeyboardTest, AWiderWindowWidensThePathNotTheButtons) {
    tree.Dir("a/rather/long/path/to/a/folder/that/needs/room", kTime);
    Store({{"Path", tree.Path("a/rather/long/path/to/a/folder/that/needs/room")}});
    Open();
    const auto widths = [this] {
        std::vector<int> w;
        for (const char* name : {"cmdBrowse", "cmdLoad", "cmdSave", "cmdOptions", "cmdOK", "cmdCancel", "cmdHelp"}) {
            w.push_back(Child(name)->width());
        }
        return w;
    };
    const std::vector<int> before = widths();
    const int pathBefore = Child("lblPath")->width();
    window->resize(900, window->height());
    QTest::qWait(20);
    EXPECT_EQ(widths(), before);
    EXPECT_GT(Child("lblPath")->width(), pathBefore + 200);
    // The buttons of a row share one width, enough for the widest caption.
    for (const char* name : {"cmdLoad", "cmdSave", "cmdOptions", "cmdOK", "cmdCancel", "cmdHelp"}) {
        auto* button = Child<QPushButton>(name);
        EXPECT_EQ(button->width(), Child("cmdOK")->width()) << name;
        EXPECT_GE(button->width(), button->sizeHint().width()) << name;
    }
}

// Deutsch chosen in the Options dialog: the window and the next dialog speak German at once.
TEST_F(MainWindowKeyboardTest, ANewLanguageAppliesAtOnce) {
    services.dataDir = KARTOLIN_SOURCE_DIR "/resources";
    Open();
    ASSERT_EQ(Str(Text("cmdBrowse")), "&Browse");
    settings::Settings german;
    german.Language = "deutsch.ini";
    const lang::MessageTable deutsch = lang::LoadMessages(german, services.dataDir).messages;

    QTimer user;
    bool answered = false;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* options = qobject_cast<ui::OptionsDialog*>(QApplication::activeModalWidget());
        if (!options) return;
        user.stop();
        auto* list = options->findChild<QComboBox*>(QStringLiteral("cmbLang"));
        ASSERT_NE(list, nullptr);
        const int index = list->findText(QStringLiteral("Deutsch"));
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        options->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        answered = true;
    });
    user.start(20);
    Click("cmdOptions");
    ASSERT_TRUE(answered);
    EXPECT_EQ(window->settings().Language, "deutsch.ini");
    for (const auto& [name, id] :
         std::vector<std::pair<const char*, Msg>>{{"cmdBrowse", Msg::BrowseButton},
                                                  {"Label1", Msg::DirectoryCaption},
                                                  {"cmdCancel", Msg::CloseButton},
                                                  {"lblFormat", Msg::StyleWithSubdirectories}}) {
        EXPECT_EQ(Str(Text(name)), deutsch[id]) << name;
    }
    EXPECT_EQ(window->helpFile(), lang::HelpFileFor("deutsch.ini", services.dataDir));

    QString filterCaption;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* filter = qobject_cast<ui::FilterDialog*>(QApplication::activeModalWidget());
        if (!filter) return;
        user.stop();
        filterCaption = filter->findChild<QCheckBox*>(QStringLiteral("chkName"))->text();
        filter->reject();
    });
    user.start(20);
    Click("cmdFilter");
    EXPECT_EQ(Str(filterCaption), deutsch[Msg::FilterByName]);
}

}  // namespace
}  // namespace uitest
