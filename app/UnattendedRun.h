// Carrying out a parsed command line: the switches in the order -f, -d, -t, -o whatever
// the order written, then with -g one listing run without a window, which ends the
// program with its exit status. An unattended run never saves the settings.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "listing/Writer.h"
#include "platform/Locale.h"
#include "listing/RunContext.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "settings/Storage.h"
#include "lang/MessageTable.h"

namespace kartolin::app {

enum ExitStatus : int {
    kExitWritten = 0,
    kExitFailed = 1,       // the listing could not be written (the reason is on standard error)
    kExitUsage = 2,        // a command-line error
    kExitCancelled = 130,  // Ctrl-C, or a run that ends as cancelled (style 5)
};
// Standard output closed by its reader before the end (a broken pipe) ends quietly with
// platform::BrokenPipeExitStatus() (141: what a shell reports for a program ended by
// SIGPIPE), so a pipeline into head(1) behaves as with any other tool.

// Makes the printer writer (OutputKind 5, or 6 for a PDF file named by
// ctx.run.OutputFileName). Supplied by the printing code; empty in a build without it.
using PrinterWriterFactory = std::function<std::unique_ptr<listing::Writer>(listing::RunContext&)>;

// What the program's start-up owns and lends to the command line.
struct Session {
    settings::Settings& settings;
    settings::RunState& run;
    settings::SettingsStorage& storage;  // loads a filter file (-f)
    const lang::MessageTable& messages;
    const platform::LocaleFormats& locale;
    std::function<void(std::string_view)> standardError;  // complete lines
};

// The command-line steps before a run or the window: -f (a filter file loaded over the
// stored settings), -d or PATH (the start directory; a file there makes a list-file
// listing), -t (OutputKind and OutputTo), -o (OutputFileName with its extension rule).
// Without switches, PATH is a start directory or a list file as a file manager hands it
// over. Returns the text of a command-line error, which ends the program.
std::optional<std::string> ProcessCommandLine(const CommandLine& line, Session& session);

struct UnattendedOptions {
    PrinterWriterFactory makePrinterWriter;
    // The terminal's width when standard error is a terminal: the run then shows its
    // progress there. No progress when empty.
    std::optional<int> progressColumns;
};

// The run of -g, after ProcessCommandLine. Cancelling is session.run.CancelRequested (the
// caller points Ctrl-C at it). Returns the exit status; every failure is reported on
// session.standardError (a command-line error with messages 22 and 23).
int RunUnattended(Session& session, const UnattendedOptions& options);

}  // namespace kartolin::app
