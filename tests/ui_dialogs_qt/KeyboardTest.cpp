// The dialogs for a keyboard user: Enter is OK wherever the focus is, each dialog opens
// with the focus on its first field, and a group of option buttons is one tab stop,
// entered at its checked button.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui_dialogs_qt/OptionsFixture.h"
#include "ui/ColumnsDialog.h"
#include "ui/FilterDialog.h"
#include "ui/FindWindowDialog.h"
#include "ui/FormatDialog.h"
#include "ui/PrinterDialog.h"

using namespace kartolin;

namespace {

// Any modal dialog that opens (the Columns dialog from the Format dialog, a file chooser)
// is a failure: it is closed so that the test goes on.
class NoModalDialog {
public:
    NoModalDialog() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a dialog opened: " << dialog->windowTitle().toStdString();
                dialog->reject();
            }
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
};

std::string Name(const QWidget* widget) {
    if (!widget) return "(none)";
    const QString name = widget->objectName();
    return name.isEmpty() ? widget->metaObject()->className() : name.toStdString();
}

// The controls Tab can reach, in the focus chain's order (the text box inside a date
// field is the field's own).
std::vector<QWidget*> TabStops(QWidget& dialog) {
    std::vector<QWidget*> stops;
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        const bool proxy = w->parentWidget() && w->parentWidget()->focusProxy() == w;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&dialog) && !proxy) {
            stops.push_back(w);
        }
    }
    return stops;
}

// The first `count` controls that Tab visits from the focus on. A date field is one
// control (Tab steps through its day, month and year first).
std::vector<std::string> Tabbing(QWidget& dialog, std::size_t count) {
    std::vector<std::string> visited;
    for (int presses = 0; visited.size() < count && presses < 100; ++presses) {
        QWidget* focus = dialog.focusWidget();
        if (focus && focus->parentWidget() && focus->parentWidget()->focusProxy() == focus)
            focus = focus->parentWidget();
        if (visited.empty() || visited.back() != Name(focus)) visited.push_back(Name(focus));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    }
    return visited;
}

class KeyboardTest : public dialogtest::OptionsTest {
protected:
    using Opener = std::function<std::unique_ptr<QDialog>()>;
    struct Dialog {
        const char* what;
        Opener open;
        const char* firstField;
    };

    std::vector<Dialog> Dialogs() {
        return {
            {"filter", [this] { return Show(std::make_unique<ui::FilterDialog>(Context(), nullptr)); }, "chkName"},
            {"format", [this] { return Show(std::make_unique<ui::FormatDialog>(Context(), nullptr, true)); }, "optSub"},
            {"columns", [this] { return Show(std::make_unique<ui::ColumnsDialog>(Context())); }, "chkName"},
            {"options", [this] { return Show(Open()); }, "txtViewer"},
            {"printer", [this] { return Show(std::make_unique<ui::PrinterDialog>(Context(), surface)); }, "cmbPrinter"},
            {"find window",
             [this] {
                 auto dialog = std::make_unique<ui::FindWindowDialog>(messages);
                 dialog->Initialize({{"One", 1}, {"Two", 2}});
                 return Show(std::move(dialog));
             },
             "lstFind"},
        };
    }

    template <class D>
    static std::unique_ptr<QDialog> Show(std::unique_ptr<D> dialog) {
        dialog->show();
        return dialog;
    }

    NoModalDialog noModal;
};

TEST_F(KeyboardTest, EnterIsOKWhereverTheFocusIs) {
    settings.Format = settings::kIncludeSubdirectories;
    for (const Dialog& d : Dialogs()) {
        const std::size_t count = TabStops(*d.open()).size();
        EXPECT_GE(count, 3u) << d.what;
        for (std::size_t i = 0; i < count; ++i) {
            auto dialog = d.open();
            QWidget* stop = TabStops(*dialog).at(i);
            SCOPED_TRACE(std::string(d.what) + ": Enter on " + Name(stop));
            stop->setFocus();
            QTest::keyClick(stop, Qt::Key_Return);
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_FALSE(dialog->isVisible());
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(KeyboardTest, EachDialogOpensWithTheFocusOnItsFirstField) {
    settings.Format = settings::kIncludeSubdirectories;
    for (const Dialog& d : Dialogs()) {
        auto dialog = d.open();
        EXPECT_EQ(Name(dialog->focusWidget()), d.firstField) << d.what;
    }
    // The Options dialog: the first field of the tab it opens on.
    const std::vector<std::pair<int, const char*>> tabs = {
        {1, "txtViewer"}, {2, "cmdPrinter"}, {3, "cmdFont"}, {4, "txtHeader"}, {5, "cmbLang"}};
    for (const auto& [tab, field] : tabs) {
        store.Set(settings::kStoreSection, ui::kLastTabKey, std::to_string(tab));
        auto dialog = Open();
        EXPECT_EQ(Name(dialog->focusWidget()), field) << "tab " << tab;
    }
}

// The Format dialog as it was reported: a style picked with the mouse, then Enter, takes
// the style; the Columns button does not keep Enter for itself.
TEST_F(KeyboardTest, AStylePickedWithTheMouseIsTakenByEnter) {
    settings.Format = settings::kNoSubdirectories;
    ui::FormatDialog dialog(Context(), nullptr, true);
    dialog.show();
    Control<QPushButton>(dialog, "Command1")->setFocus();  // Columns had the focus before
    QTest::mouseClick(Control<QRadioButton>(dialog, "optTree"), Qt::LeftButton);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.Format, settings::kDirectoryView);
}

// Tab enters a group of option buttons at the checked one and leaves it with the next Tab;
// the arrow keys move within the group, and Tab then enters at the new choice.
TEST_F(KeyboardTest, AGroupOfOptionsIsEnteredAtItsCheckedButton) {
    settings.Attr = {1, 0, 2, 1, 0};  // archive Y, read-only N, hidden ?, ...
    settings.OrderBy = 3;             // size
    ui::FilterDialog dialog(Context(), nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    std::vector<std::string> stops = Tabbing(dialog, 16);
    const std::vector<std::string> expected = {"chkName",   "txtName",   "chkSize", "cmbSize", "txtSize", "chkDate",
                                               "DTPickMin", "DTPickMax", "chkAttr", "chkY0",   "chkN1",   "chkX2",
                                               "chkY3",     "chkN4",     "optSize", "optAZ"};
    EXPECT_EQ(stops, expected);  // then the command buttons, in the desktop's order

    auto* size = Control<QRadioButton>(dialog, "optSize");
    size->setFocus();
    QTest::keyClick(size, Qt::Key_Down);
    auto* date = Control<QRadioButton>(dialog, "optDate");
    EXPECT_TRUE(date->isChecked());
    EXPECT_EQ(dialog.focusWidget(), date);
    EXPECT_TRUE(date->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(size->focusPolicy() & Qt::TabFocus);
}

}  // namespace
