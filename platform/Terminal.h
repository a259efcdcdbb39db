// Terminal and signal services for the command-line run.
#pragma once

#include <atomic>

namespace kartolin::platform {

// Texts written to the console are UTF-8 (Windows: the console's output code page is set
// to UTF-8; POSIX terminals take the locale's UTF-8 already).
void UseUtf8Console();

bool StandardErrorIsTerminal();
int TerminalColumns();  // of standard error; 80 when unknown

// Ctrl-C (SIGINT), SIGTERM and SIGHUP set `flag` (Windows: Ctrl-C, Ctrl-Break, closing
// the console); a second one ends the process at once with 128 + its signal number.
// A blocking open or read is interrupted by them.
void InstallInterruptHandler(std::atomic<bool>* flag);

// The number of the first signal that set the flag (SIGINT for the console events on
// Windows), 0 when none came. A cancelled run ends with 128 + this number.
int InterruptSignal();

// Standard input, output and error opened on the null device where they are closed, so
// that no file the program opens becomes descriptor 2 and receives its messages.
void EnsureStandardDescriptors();

}  // namespace kartolin::platform
