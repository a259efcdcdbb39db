/*
 * Converts between the program's UTF-8 text and Unix seconds and the forms Windows works with:
 * UTF-16, long-path prefixes, FILETIME and system error codes. Both text converters ask the system
 * for the needed length first, then fill a string of exactly that size. SystemPath edits the
 * result of Widen, while SystemError passes the system's message through Narrow and its code
 * through ErrnoOf. The functions share no mutable state, so they can be called in any order.
 */
#include "platform/win32/WinText.h"

#include <cerrno>

namespace kartolin::platform::win32 {

std::wstring Widen(std::string_view text) {
    // The system call treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    // With an explicit length the view needs no terminator, and the returned count includes none.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    // For CP_UTF8 the last two arguments, default character and its flag, must be null or the call
    // fails.
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

int ErrnoOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_DRIVE: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return EPIPE;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        default: return EIO;
    }
}

kartolin::Error SystemError(Failure failure, std::string_view path, DWORD code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own buffer through the cast
    // argument, hence the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 as they
    // are, since no arguments are passed for them.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer) {
        text = Narrow(std::wstring_view(buffer, length));
        // System messages usually end in a full stop and a line break: "Access is denied.\r\n"
        // becomes "Access is denied". A text trimmed to nothing gets the numbered fallback below.
        while (!text.empty() &&
               (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
            text.pop_back();
    }
    if (buffer) LocalFree(buffer);
    if (text.empty()) text = "system error " + std::to_string(code);
    return FailureError(failure, std::string(path), std::move(text), ErrnoOf(code), false);
}

namespace {

// Expects backslashes only, so SystemPath converts "/" first. Whole components are compared:
// "C:\a\..\b" matches at "..", while a name like "..a" does not.
bool HasDotComponent(std::wstring_view path) {
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring_view::npos) end = path.size();
        const std::wstring_view component = path.substr(start, end - start);
        if (component == L"." || component == L"..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::wstring SystemPath(std::string_view path) {
    std::wstring wide = Widen(path);
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    // A deep tree's paths outgrow MAX_PATH (less the 12 characters CreateDirectoryW keeps
    // free); the "\\?\" form of an absolute path has no such limit. It takes the path as
    // it is, so only a path without "." and ".." components gets it.
    if (wide.size() >= MAX_PATH - 12 && !HasDotComponent(wide)) {
        // "C:\dir" becomes "\\?\C:\dir". Relative and drive-relative paths match neither branch
        // and stay unchanged.
        if (wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\') {
            wide.insert(0, L"\\\\?\\");
        } else if (wide.starts_with(L"\\\\") && !wide.starts_with(L"\\\\?\\") && !wide.starts_with(L"\\\\.\\")) {
            // The two leading backslashes are replaced, not kept: "\\server\share" becomes
            // "\\?\UNC\server\share".
            wide.replace(0, 2, L"\\\\?\\UNC\\");
        }
    }
    return wide;
}

namespace {
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kEpochDifference = 11644473600;  // seconds from 1601-01-01 to 1970-01-01
}  // namespace

int64_t UnixSecondsOf(const FILETIME& time) {
    const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return ticks / kTicksPerSecond - kEpochDifference;
}

FILETIME FileTimeOf(int64_t unixSeconds) {
    // Times before 1601 become tick 0, as FILETIME counts from there. Comparing before adding also
    // keeps very negative input from overflowing.
    const int64_t since1601 = unixSeconds < -kEpochDifference ? 0 : unixSeconds + kEpochDifference;
    const uint64_t ticks = static_cast<uint64_t>(since1601) * kTicksPerSecond;
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

}  // namespace kartolin::platform::win32
