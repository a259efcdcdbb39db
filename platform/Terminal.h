// Terminal and signal services for the command-line run.
#pragma once

#include <atomic>

namespace platform {

bool StandardErrorIsTerminal();
int TerminalColumns();  // of standard error; 80 when unknown

// Ctrl-C and SIGTERM set `flag`; a second Ctrl-C ends the process with status 130.
void InstallInterruptHandler(std::atomic<bool>* flag);

}  // namespace platform
