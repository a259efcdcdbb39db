#include "app/gui/GuiMain.h"

#include <QApplication>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/cli/UnattendedRun.h"
#include "ui/frmMain.h"

namespace mdlGui {

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt ends the program when it cannot reach the display (an unset or dead X server, a
// closed Wayland socket). Say what to do instead, and end as after a command-line error.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (previousHandler) previousHandler(type, context, message);
        return;
    }
    std::fputs("kartolin: cannot open the main window on this display; use -g to run unattended, see --help\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(mdlCommandLine::kExitUsage);
}

}  // namespace

int RunGui(int argc, char** argv, const mdlCommandLine::CommandLine& line) {
    // Qt sees the program's name only: the command line is the program's, and an option
    // of Qt's own (-style, -display, ...) must not be taken from it.
    int qtArgc = 1;
    std::array<char*, 2> qtArgv{argc > 0 ? argv[0] : nullptr, nullptr};
    static char fallbackName[] = "kartolin";
    if (!qtArgv[0]) qtArgv[0] = fallbackName;
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication app(qtArgc, qtArgv.data());
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QStringLiteral("kartolin"));
    QApplication::setApplicationVersion(QStringLiteral(KARTOLIN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kartolin"));

    mdlUi::frmMain window;
    if (const std::optional<int> status = window.Load(line)) return *status;
    window.show();
    return QApplication::exec();
}

}  // namespace mdlGui
