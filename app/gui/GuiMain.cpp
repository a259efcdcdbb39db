#include "app/gui/GuiMain.h"

#include <QApplication>

#include <array>
#include <optional>

#include "ui/frmMain.h"

namespace mdlGui {

int RunGui(int argc, char** argv, const mdlCommandLine::CommandLine& line) {
    // Qt sees the program's name only: the command line is the program's, and an option
    // of Qt's own (-style, -display, ...) must not be taken from it.
    int qtArgc = 1;
    std::array<char*, 2> qtArgv{argc > 0 ? argv[0] : nullptr, nullptr};
    static char fallbackName[] = "kartolin";
    if (!qtArgv[0]) qtArgv[0] = fallbackName;
    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("kartolin"));
    QApplication::setApplicationVersion(QStringLiteral(KARTOLIN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kartolin"));

    mdlUi::frmMain window;
    if (const std::optional<int> status = window.Load(line)) return *status;
    window.show();
    return QApplication::exec();
}

}  // namespace mdlGui
