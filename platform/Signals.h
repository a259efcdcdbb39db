// Signal dispositions of the command-line run.
#pragma once

namespace kartolin::platform {

// Writes to a pipe whose reader has gone then fail with EPIPE (std::errc::broken_pipe)
// instead of ending the process, so the run can end in order.
void IgnoreBrokenPipe();

// The exit status a shell reports for a process ended by SIGPIPE (128 + its number).
int BrokenPipeExitStatus();

}  // namespace kartolin::platform
