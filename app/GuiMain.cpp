#include "app/GuiMain.h"

#include <QApplication>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/StoredMessages.h"
#include "app/UnattendedRun.h"
#include "app/Usage.h"
#include "ui/MainWindow.h"
#include "Version.h"

namespace kartolin::app {

namespace {

QtMessageHandler previousHandler = nullptr;
// Said when Qt cannot reach the display; in the user's language, read before Qt starts.
std::string displayFailureText;

// Qt ends the program when it cannot reach the display (an unset or dead X server, a
// closed Wayland socket). Say what to do instead, and end as after a command-line error.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (previousHandler) previousHandler(type, context, message);
        return;
    }
    std::fputs(displayFailureText.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(app::kExitUsage);
}

void WriteStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void SilenceQtMessages() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

ui::ApplyCommandLine WindowCommandLine(const CommandLine& line) {
    return [line](const ui::StartSettings& start) {
        Session session{start.settings, start.run, start.storage, start.messages, start.locale, WriteStandardError};
        ui::CommandLineOutcome outcome;
        if (const std::optional<std::string> error = ProcessCommandLine(line, session)) {
            outcome.errorText = CommandLineErrorText(*error, start.messages);
            outcome.exitStatus = kExitUsage;
        }
        if (line.threads) start.run.ThreadsGiven = *line.threads;  // for this session only
        outcome.typeGiven = line.type.has_value();
        outcome.outputGiven = line.output.has_value();
        return outcome;
    };
}

int RunGui(int argc, char** argv, const app::CommandLine& line) {
    // Qt sees the program's name only: the command line is the program's, and an option
    // of Qt's own (-style, -display, ...) must not be taken from it.
    int qtArgc = 1;
    std::array<char*, 2> qtArgv{argc > 0 ? argv[0] : nullptr, nullptr};
    static char fallbackName[] = "kartolin";
    if (!qtArgv[0]) qtArgv[0] = fallbackName;
    displayFailureText = "kartolin: " + StoredMessages()[lang::Msg::MainWindowNotOpened] + "\n";
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication app(qtArgc, qtArgv.data());
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QStringLiteral("kartolin"));
    QApplication::setApplicationVersion(QStringLiteral(KARTOLIN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kartolin"));

    ui::MainWindow window;
    if (const std::optional<int> status = window.Load(WindowCommandLine(line))) return *status;
    window.show();
    return QApplication::exec();
}

}  // namespace kartolin::app
