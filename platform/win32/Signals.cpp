// Windows has no SIGPIPE: a write to a pipe whose reader has gone fails with
// ERROR_NO_DATA or ERROR_BROKEN_PIPE, which the file layer reports as EPIPE.
#include "platform/Signals.h"

namespace kartolin::platform {

void IgnoreBrokenPipe() {}

// What a POSIX shell reports for a process ended by SIGPIPE; kept so that scripts see the
// same status on every platform.
int BrokenPipeExitStatus() { return 141; }

}  // namespace kartolin::platform
