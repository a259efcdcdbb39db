// Program entry: parses the command line once, then removes the Send To entries, prints
// the help or the version, or loads the settings and messages and carries the command
// line out. An unattended run (-g) ends the program with its exit status and never
// saves the settings.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/SendTo.h"
#include "app/StoredMessages.h"
#include "app/UnattendedRun.h"
#include "app/Usage.h"
#ifdef _WIN32
#include "app/WindowsCommandLine.h"
#include "platform/Shell.h"
#endif
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/Terminal.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"
#include "lang/Messages.h"
#ifdef KARTOLIN_HAVE_QT
#include "app/GuiMain.h"
#endif
#if defined(KARTOLIN_HAVE_QT)
#include "printer/qt/PrinterOutput.h"
#elif defined(KARTOLIN_HAVE_PDF)
#include "printer/pdf/PdfOutput.h"
#endif

using namespace kartolin;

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

#ifdef KARTOLIN_QT_PROGRAM
// The windows, printing and PDF files are the Qt program's: this process becomes it, with
// the same arguments.
int HandOverToQtProgram(int argc, char** argv) {
    const std::string helper = platform::HelperProgramPath(KARTOLIN_QT_PROGRAM);
    const kartolin::Error error =
        platform::RunHelperProgram(helper, std::span<char* const>(argv, static_cast<std::size_t>(argc)));
    PrintToStandardError("kartolin: " + error.message + "\n");
    return app::kExitFailed;
}
#endif

int PrintInformation(std::string_view text) {
    if (PrintToStandardOutput(text)) return app::kExitWritten;
    PrintToStandardError(app::Diagnostic(app::StoredMessages()[lang::Msg::StandardOutputNotWritten]));
    return app::kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened: a closed standard error must not become the listing.
    platform::EnsureStandardDescriptors();
#if defined(KARTOLIN_QT_PROGRAM)
    platform::UseUserLocale(false);  // printing is handed to the Qt program
#else
    platform::UseUserLocale(true);
#endif
#ifdef _WIN32
    // The Windows command line is one text, read as the shell hands it over.
    platform::UseUtf8Console();
    (void)argc;
    (void)argv;
    const app::ParseResult parsed = app::ParseWindowsCommandLine(platform::CommandLineText());
#else
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
#endif

    if (const auto* line = std::get_if<app::CommandLine>(&parsed)) {
        switch (line->action) {
            case app::Action::kHelp:
#ifdef _WIN32
                return PrintInformation(app::WindowsHelpText());
#else
                return PrintInformation(app::HelpText());
#endif
            case app::Action::kVersion: return PrintInformation(app::VersionText());
            case app::Action::kDeleteSendTo: app::DeleteSendToEntries(); return app::kExitWritten;
            case app::Action::kStart: break;
        }
    }
    // Every start offers the program for folders in the file managers, one that ends in a
    // command-line error too; a failure never stops the start.
    (void)app::CreateSendToEntry();
    if (const auto* line = std::get_if<app::CommandLine>(&parsed)) {
        // Without -g and with a display, the main window carries the command line out.
#ifdef KARTOLIN_HAVE_QT
        if (!line->go && HasDisplay()) return app::RunGui(argc, argv, *line);
#elif defined(KARTOLIN_QT_PROGRAM)
        if (!line->go && HasDisplay()) return HandOverToQtProgram(argc, argv);
#else
        (void)line;  // a build without windows: every run is unattended
#endif
    }

    // The stored settings first (a filter file is loaded over them), then the messages
    // of their language. A missing or unreadable store gives the defaults.
    settings::Settings settings;
    settings::RunState run;
    settings::SettingsStore store = settings::SettingsStore::Open(settings::kStoreApplication);
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    settings::SettingsStorage storage(settings, run, store, {}, locale);
    (void)storage.LoadAllSettings();
    const lang::LoadedMessages loaded = lang::LoadMessages(settings, platform::DataDirectory());

    app::Session session{settings, run, storage, loaded.messages, locale, PrintToStandardError};

    if (const auto* error = std::get_if<app::ParseError>(&parsed)) {
        PrintToStandardError(app::UsageErrorText(app::ErrorSentence(*error, loaded.messages), loaded.messages));
        return app::kExitUsage;
    }
    const auto& line = std::get<app::CommandLine>(parsed);
    if (const std::optional<std::string> error = app::ProcessCommandLine(line, session)) {
        PrintToStandardError(app::UsageErrorText(*error, loaded.messages));
        return app::kExitUsage;
    }
    if (!line.go) {
#ifdef _WIN32
        PrintToStandardError(app::Diagnostic(loaded.messages[lang::Msg::NoMainWindowWindows]));
#else
        PrintToStandardError(app::NoWindowText(HasDisplay(), loaded.messages));
#endif
        return app::kExitUsage;
    }

#ifdef KARTOLIN_HAVE_QT
    app::SilenceQtMessages();
#endif
#ifdef KARTOLIN_QT_PROGRAM
    if (run.OutputKind == settings::kOutputPrinter || run.OutputKind == settings::kOutputPdf) {
        return HandOverToQtProgram(argc, argv);
    }
#endif
    platform::InstallInterruptHandler(&run.CancelRequested);
    app::UnattendedOptions options;
#if defined(KARTOLIN_HAVE_QT)
    options.makePrinterWriter = printer::qt::MakePrinterWriter;
#elif defined(KARTOLIN_HAVE_PDF)
    options.makePrinterWriter = printer::pdf::MakePdfWriter;
#endif
    if (platform::StandardErrorIsTerminal()) options.progressColumns = platform::TerminalColumns();
    return app::RunUnattended(session, options);
}
