/*
 * Measures the terminal behind standard error, and turns the first SIGINT or SIGTERM into a flag
 * for the program to poll; a second one ends the process at once.
 */
#include "platform/Terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kartolin::platform {

namespace {

std::atomic<bool>* g_interruptFlag = nullptr;
volatile sig_atomic_t g_interrupts = 0;

extern "C" void OnInterrupt(int) {
    g_interrupts = g_interrupts + 1;
    // _exit may be called from a signal handler; exit may not, as it runs atexit handlers.
    if (g_interrupts > 1) _exit(130);
    if (g_interruptFlag) g_interruptFlag->store(true);
}

}  // namespace

void UseUtf8Console() {}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int TerminalColumns() {
    struct winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

void InstallInterruptHandler(std::atomic<bool>* flag) {
    // Set before the handlers are installed, so that the first signal already finds the flag.
    g_interruptFlag = flag;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace kartolin::platform
