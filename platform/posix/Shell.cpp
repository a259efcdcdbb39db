/*
 * Starts an external viewer without waiting for it, and rebuilds the process's own arguments as
 * one text.
 */
#include "platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/posix/Shared.h"

extern char** environ;

namespace kartolin::platform {

using posix::ErrnoError;

std::optional<std::string> SendToFolder() { return std::nullopt; }

kartolin::Status StartViewer(const std::string& viewer, const std::string& file) {
    if (viewer.empty()) return FailureError(Failure::NoViewer, "", "", EINVAL, false);
    std::string program = viewer;
    std::string argument = file;
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int code = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number instead of setting errno.
    if (code != 0) return ErrnoError(Failure::Start, viewer, code);
    // The viewer outlives nothing of ours; it is reaped when it ends, so that no zombie stays.
    std::thread([pid] {
        // pid is captured by value, because StartViewer returns long before this wait ends.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

// Each argument in /proc/self/cmdline ends in a zero byte, so "prog\0a\0b\0" gives three entries
// and the text "a b"; the program's name at index 0 is left out. An unreadable file gives an empty
// text.
std::string CommandLineText() {
    const kartolin::Result<std::string> raw = ReadWholeFile("/proc/self/cmdline");
    if (!raw) return {};
    std::vector<std::string> args;
    std::string current;
    for (const char c : *raw) {
        if (c == '\0') {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    std::string text;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (i > 1) text += ' ';
        text += args[i];
    }
    return text;
}

}  // namespace kartolin::platform
