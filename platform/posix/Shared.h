// What the POSIX implementations share: errors from errno, and the folder part of a path.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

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

// Writes every byte, resuming after interruptions and short writes.
inline kartolin::Status WriteAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return ErrnoError(Failure::Write, path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace kartolin::platform::posix
