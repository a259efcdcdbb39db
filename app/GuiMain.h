// The desktop program's start: the Qt application, the main window's load (which carries
// the command line out) and the event loop until the main window is closed.
#pragma once

#include "app/CommandLine.h"
#include "ui/MainWindow.h"

namespace kartolin::app {

// Runs the desktop program for a parsed command line without -g. Returns the exit
// status: 0 after the main window was closed, 2 after a command-line error.
// The window's part of the command line: -f, -d or PATH, -t and -o applied to the settings
// the window has loaded.
ui::ApplyCommandLine WindowCommandLine(const CommandLine& line);

int RunGui(int argc, char** argv, const app::CommandLine& line);

}  // namespace kartolin::app
