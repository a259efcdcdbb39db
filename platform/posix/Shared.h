// What the POSIX implementations share: errors from errno, and the folder part of a path.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kartolin::platform::posix {

// "<what> <path>: <strerror(code)>", with `code` as the error's code.
inline kartolin::Error ErrnoError(const char* what, const std::string& path, int code) {
    return kartolin::Error{std::string(what) + " " + path + ": " + std::strerror(code), code};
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
            return ErrnoError("cannot write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace kartolin::platform::posix
