// Helpers of the Windows platform layer: the program's texts are UTF-8, the system's wide
// functions take UTF-16, and system errors become kartolin::Error with an errno-style code.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kartolin::platform::win32 {

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring Widen(std::string_view text);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view text);

// The errno value that stands for a system error code (EIO when there is none closer).
int ErrnoOf(DWORD code);

// The failure about `path` with the system error `code` as its cause (the system's text).
kartolin::Error SystemError(Failure failure, std::string_view path, DWORD code);

// A path for the wide functions: "/" is taken as "\" as the system itself does, and a
// long absolute path gets the "\\?\" form that lifts the MAX_PATH limit.
std::wstring SystemPath(std::string_view path);

// 100-ns intervals since 1601 to seconds since 1970 (rounded down) and back.
int64_t UnixSecondsOf(const FILETIME& time);
FILETIME FileTimeOf(int64_t unixSeconds);

// Closes a handle when it goes out of scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE release() {
        HANDLE h = handle_;
        handle_ = nullptr;
        return h;
    }
    void reset(HANDLE handle = nullptr) {
        if (valid()) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace kartolin::platform::win32
