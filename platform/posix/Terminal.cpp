#include "platform/Terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace kartolin::platform {

namespace {

std::atomic<bool>* g_interruptFlag = nullptr;
volatile sig_atomic_t g_interrupts = 0;
volatile sig_atomic_t g_signal = 0;

extern "C" void OnInterrupt(int signal) {
    g_interrupts = g_interrupts + 1;
    if (g_interrupts > 1) _exit(128 + signal);
    g_signal = signal;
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
    g_interruptFlag = flag;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: an open that waits (a FIFO without reader) returns at once.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

int InterruptSignal() { return g_signal; }

void EnsureStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, which is this one.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) close(opened);
    }
}

}  // namespace kartolin::platform
