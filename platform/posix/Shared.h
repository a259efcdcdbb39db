// What the POSIX implementations share: errors from errno, and the folder part of a path.
#pragma once

#include <cstring>
#include <string>

#include "platform/Result.h"

namespace kartolin::platform::posix {

// The failure about `path` with errno `code` as its cause.
inline kartolin::Error ErrnoError(Failure failure, const std::string& path, int code) {
    return FailureError(failure, path, std::strerror(code), code, true);
}

// The folder of `path`: "." for a bare name, "/" for an entry of the root.
inline std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace kartolin::platform::posix
