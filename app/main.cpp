// Program entry: parses the command line once, then removes the Send To entries, prints
// the help or the version, or loads the settings and messages and carries the command
// line out. An unattended run (-g) ends the program with its exit status and never
// saves the settings.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/cli/SendTo.h"
#include "app/cli/UnattendedRun.h"
#include "app/cli/Usage.h"
#ifdef _WIN32
#include "app/cli/WindowsCommandLine.h"
#include "platform/Shell.h"
#endif
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/Terminal.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"
#include "ui/lang/Messages.h"
#ifdef KARTOLIN_HAVE_QT
#include "app/gui/GuiMain.h"
#endif
#if defined(KARTOLIN_HAVE_QT)
#include "printer/qt/PrinterOutput.h"
#elif defined(KARTOLIN_HAVE_PDF)
#include "printer/pdf/PdfOutput.h"
#endif

namespace {

// Writes to standard output; false when that fails (a full disk, a closed pipe).
bool PrintToStandardOutput(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
}

void PrintToStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

[[maybe_unused]] bool HasDisplay() {
#ifdef _WIN32
    return true;  // a Windows program always has the desktop
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

int PrintInformation(std::string_view text) {
    if (PrintToStandardOutput(text)) return mdlCommandLine::kExitWritten;
    PrintToStandardError("kartolin: cannot write standard output\n");
    return mdlCommandLine::kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
#ifdef _WIN32
    // The Windows command line is one text, read as the shell hands it over.
    platform::UseUtf8Console();
    (void)argc;
    (void)argv;
    const mdlCommandLine::ParseResult parsed = mdlCommandLine::ParseWindowsCommandLine(platform::CommandLineText());
#else
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const mdlCommandLine::ParseResult parsed = mdlCommandLine::ParseCommandLine(args);
#endif

    if (const auto* line = std::get_if<mdlCommandLine::CommandLine>(&parsed)) {
        switch (line->action) {
            case mdlCommandLine::Action::kHelp:
                return PrintInformation(mdlCommandLine::HelpText());
            case mdlCommandLine::Action::kVersion:
                return PrintInformation(mdlCommandLine::VersionText());
            case mdlCommandLine::Action::kDeleteSendTo:
                mdlCommandLine::DeleteSendToEntries();
                return mdlCommandLine::kExitWritten;
            case mdlCommandLine::Action::kStart:
                break;
        }
        // Every start offers the program for folders in the file managers; a failure
        // never stops the start.
        (void)mdlCommandLine::CreateSendToEntry();
#ifdef KARTOLIN_HAVE_QT
        // Without -g and with a display, the main window carries the command line out.
        if (!line->go && HasDisplay()) return mdlGui::RunGui(argc, argv, *line);
#endif
    }

    // The stored settings first (a filter file is loaded over them), then the messages
    // of their language. A missing or unreadable store gives the defaults.
    mdlVars::Settings settings;
    mdlVars::RunState run;
    mdlVars::SettingsStore store = mdlVars::SettingsStore::Open(mdlVars::kStoreApplication);
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    mdlVars::SettingsStorage storage(settings, run, store, {}, locale);
    (void)storage.LoadAllSettings();
    const mdlVars::LoadedMessages loaded = mdlVars::LoadMessages(settings, platform::DataDirectory());

    mdlCommandLine::Session session{settings, run, storage, loaded.messages, locale, PrintToStandardError};

    if (const auto* error = std::get_if<mdlCommandLine::ParseError>(&parsed)) {
        PrintToStandardError(mdlCommandLine::CommandLineErrorText(
            mdlCommandLine::ErrorSentence(*error, loaded.messages), loaded.messages));
        return mdlCommandLine::kExitUsage;
    }
    const auto& line = std::get<mdlCommandLine::CommandLine>(parsed);
    if (const std::optional<std::string> error = mdlCommandLine::ProcessCommandLine(line, session)) {
        PrintToStandardError(mdlCommandLine::CommandLineErrorText(*error, loaded.messages));
        return mdlCommandLine::kExitUsage;
    }
    if (!line.go) {
#ifdef _WIN32
        PrintToStandardError("kartolin: this build has no main window; run a listing with /f FILE /o OUT /g\n");
#else
        PrintToStandardError(mdlCommandLine::NoWindowText(HasDisplay()));
#endif
        return mdlCommandLine::kExitUsage;
    }

    platform::InstallInterruptHandler(&run.CancelRequested);
    mdlCommandLine::UnattendedOptions options;
#if defined(KARTOLIN_HAVE_QT)
    options.makePrinterWriter = mdlPrintPrinter::qt::MakePrinterWriter;
#elif defined(KARTOLIN_HAVE_PDF)
    options.makePrinterWriter = kartolin::printer::pdf::MakePdfWriter;
#endif
    if (platform::StandardErrorIsTerminal()) options.progressColumns = platform::TerminalColumns();
    return mdlCommandLine::RunUnattended(session, options);
}
