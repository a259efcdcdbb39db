// Console services on Windows: whether standard error is a console, its width, and Ctrl-C
// (and Ctrl-Break, closing the console) turned into a cancel request.
#include "platform/Terminal.h"

#include <csignal>
#include <cstdlib>

#include "platform/win32/WinText.h"

namespace kartolin::platform {

namespace {

std::atomic<bool>* g_interruptFlag = nullptr;
std::atomic<int> g_interrupts{0};

BOOL WINAPI OnConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            if (g_interrupts.fetch_add(1) >= 1) ExitProcess(128 + SIGINT);
            if (g_interruptFlag) g_interruptFlag->store(true);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

void UseUtf8Console() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
}

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int TerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0) return columns;
    }
    return 80;
}

void InstallInterruptHandler(std::atomic<bool>* flag) {
    g_interruptFlag = flag;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

int InterruptSignal() { return g_interrupts.load() > 0 ? SIGINT : 0; }

// The C runtime gives a process without standard handles descriptors that fail to write;
// nothing else can take their numbers.
void EnsureStandardDescriptors() {}

}  // namespace kartolin::platform
