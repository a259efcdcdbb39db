// Terminal and signal services for the command-line run.
#pragma once

#include <atomic>

namespace kartolin::platform {

// Texts written to the console are UTF-8 (Windows: the console's output code page is set
// to UTF-8; POSIX terminals take the locale's UTF-8 already).
void UseUtf8Console();

bool StandardErrorIsTerminal();
int TerminalColumns();  // of standard error; 80 when unknown

// Ctrl-C and SIGTERM set `flag`; a second Ctrl-C ends the process with status 130.
void InstallInterruptHandler(std::atomic<bool>* flag);

}  // namespace kartolin::platform
