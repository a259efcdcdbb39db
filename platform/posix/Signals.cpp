/*
 * Ignores SIGPIPE, so that writing to a closed pipe fails with EPIPE instead of ending the
 * process.
 */
#include "platform/Signals.h"

#include <signal.h>

namespace kartolin::platform {

void IgnoreBrokenPipe() {
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

int BrokenPipeExitStatus() { return 128 + SIGPIPE; }

}  // namespace kartolin::platform
