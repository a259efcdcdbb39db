// Pictures of every dialog and every Options tab, in each shipped language, and of the
// flags, for review (make screenshots). Runs only when KARTOLIN_SCREENSHOT_DIR names the
// folder for the PNG files.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cstdlib>

#include "tests/ui_dialogs_qt/OptionsFixture.h"
#include "ui/widgets/Pictures.h"

using namespace kartolin;

namespace {

QString ScreenshotDir() {
    const char* dir = std::getenv("KARTOLIN_SCREENSHOT_DIR");
    return QString::fromUtf8(dir ? dir : "");
}

class ScreenshotTest : public dialogtest::OptionsTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        if (ScreenshotDir().isEmpty()) GTEST_SKIP() << "KARTOLIN_SCREENSHOT_DIR is not set";
        settings.Language = GetParam();
        messages = lang::LoadMessages(settings, dialogtest::kResources).messages;
        settings.Filter = {true, true, false, true};
        settings.FilterName = "*.txt,*.pdf";
        settings.FilterSize = 12;
        settings.PrinterName = "Office";
        ASSERT_TRUE(QDir().mkpath(ScreenshotDir()));
    }
    // Shows the widget, lets it lay itself out and writes its picture.
    void Save(QWidget& widget, const std::string& name) {
        widget.show();
        widget.adjustSize();
        QApplication::processEvents();
        const QString path = ScreenshotDir() + "/" + QString::fromStdString(Prefix() + name) + ".png";
        const QPixmap picture = widget.grab();
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_GT(picture.width(), 100) << name;
        ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    std::string Prefix() const { return "dialog-" + GetParam().substr(0, GetParam().find('.')) + "-"; }
};

TEST_P(ScreenshotTest, EveryDialogAndTab) {
    ForEveryDialog([this](QWidget& dialog, const std::string& name) { Save(dialog, name); });
}

TEST_P(ScreenshotTest, TheFlagPictures) {
    // The 14 flags side by side, eight times enlarged so that they can be judged.
    QPixmap sheet(14 * 16 * 8, 16 * 8);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int n = 1; n <= 14; ++n) {
        painter.drawPixmap((n - 1) * 128, 0,
                           ui::FlagPicture(n).scaled(128, 128, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    painter.end();
    const QString path = ScreenshotDir() + "/" + QString::fromStdString(Prefix() + "flags") + ".png";
    ASSERT_TRUE(sheet.save(path, "PNG")) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotTest, ::testing::Values("english.ini", "deutsch.ini", "nederlands.ini"),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

}  // namespace
