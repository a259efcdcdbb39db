// The desktop program's start: the Qt application, the main window's load (which carries
// the command line out) and the event loop until the main window is closed.
#pragma once

#include "app/cli/CommandLine.h"

namespace mdlGui {

// Runs the desktop program for a parsed command line without -g. Returns the exit
// status: 0 after the main window was closed, 2 after a command-line error.
int RunGui(int argc, char** argv, const mdlCommandLine::CommandLine& line);

}  // namespace mdlGui
