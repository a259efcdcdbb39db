// Every dialog and Options tab in each shipped language: no caption is cut (each label and
// button gets at least the width its text needs) and the viewer field keeps room for a
// program's path however wide the labels beside it are.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <string>

#include "tests/ui_dialogs_qt/OptionsFixture.h"
#include "ui/FittedLabel.h"

using namespace kartolin;

namespace {

class LayoutTest : public dialogtest::OptionsTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        settings.Language = GetParam();
        messages = lang::LoadMessages(settings, dialogtest::kResources).messages;
        settings.PrinterName = "Office";
    }

    // The dialog as it opens, laid out at its own size.
    static void ExpectCaptionsFit(QWidget& dialog, const std::string& what) {
        dialog.show();
        dialog.adjustSize();
        QApplication::processEvents();
        for (QWidget* control : dialog.findChildren<QWidget*>()) {
            if (!control->isVisible() || qobject_cast<ui::FittedLabel*>(control)) continue;
            const bool caption = qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control);
            if (!caption || control->sizeHint().isEmpty()) continue;
            EXPECT_GE(control->width(), control->sizeHint().width())
                << what << ": " << control->objectName().toStdString() << " is cut";
        }
    }
};

TEST_P(LayoutTest, NoCaptionIsCut) { ForEveryDialog(ExpectCaptionsFit); }

TEST_P(LayoutTest, TheViewerFieldHasRoomForAProgramsPath) {
    auto dialog = Open();
    dialog->SelectTab(1);
    dialog->adjustSize();
    QApplication::processEvents();
    auto* viewer = Box(*dialog, "txtViewer");
    EXPECT_GE(viewer->width(), viewer->fontMetrics().horizontalAdvance(QStringLiteral("/usr/bin/gnome-text-editor")));
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest, ::testing::Values("english.ini", "deutsch.ini", "nederlands.ini"),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

}  // namespace
