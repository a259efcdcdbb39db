// Pictures of the main window and the progress dialog for review (make screenshots).
// Runs only when KARTOLIN_SCREENSHOT_DIR names the folder for the PNG files.
#include <QPixmap>
#include <QProgressBar>

#include <cstdlib>

#include "tests/ui_qt/MainWindowFixture.h"
#include "ui/ProgressDialog.h"

using namespace kartolin;

namespace uitest {
namespace {

class Screenshots : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const char* dir = std::getenv("KARTOLIN_SCREENSHOT_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "KARTOLIN_SCREENSHOT_DIR is not set";
        folder = QString::fromUtf8(dir);
    }
    void Save(QWidget& widget, const char* name) {
        const QString path = folder + QStringLiteral("/") + QString::fromLatin1(name);
        ASSERT_TRUE(widget.grab().save(path, "PNG")) << path.toStdString();
        EXPECT_FALSE(QPixmap(path).isNull());
    }
    QString folder;
};

TEST_F(Screenshots, MainWindowAndProgressDialog) {
    std::string relative = "home/ann/Documents/Correspondence/2024/Insurance/Household/Claims";
    tree.Dir(relative, kTime);
    Store({{"Path", tree.Path(relative)},
           {"Filter", "1100"},
           {"FilterName", "*.pdf, *.odt, -draft*"},
           {"FilterSize", "10"},
           {"OutputTo", "1"}});
    // The other languages first: their captions are longer than the English ones. Each
    // window also widened to 900 pixels (the path takes the room, the buttons keep theirs),
    // and the progress dialog in its language.
    for (const std::string language : {"deutsch", "nederlands", "english"}) {
        Store({{"Language", language + ".ini"}});
        Open();
        const std::string suffix = language == "english" ? "" : "-" + language;
        Save(*window, ("main-window" + suffix + ".png").c_str());
        window->resize(900, window->height());
        QTest::qWait(20);
        Save(*window, ("main-window-wide" + suffix + ".png").c_str());

        ui::ProgressDialog progress(window->messages(), dialogs, window->runState().CancelRequested);
        progress.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
        progress.ShowPath(ui::ToQt(tree.Path(relative)));
        progress.ShowDone(listing::kWholeRun / 100 * 37);
        Save(progress, ("progress-dialog" + suffix + ".png").c_str());
    }
}

}  // namespace
}  // namespace uitest
