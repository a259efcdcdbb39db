// What the POSIX implementations share: errors from errno, and the folder part of a path.
#pragma once

#include <cstring>
#include <string>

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

}  // namespace kartolin::platform::posix
