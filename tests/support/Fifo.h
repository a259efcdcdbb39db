// A named pipe for tests that must feed a reader line by line while it runs.
#pragma once

#include <sys/stat.h>

#include <string>

namespace testsupport {

// Creates a FIFO at `path` (owner read and write); false when it cannot.
inline bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

}  // namespace testsupport
