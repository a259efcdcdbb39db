// Helpers of the Windows-only tests: attribute bits and volume labels set through the
// system, the short (MS-DOS) name the file system gave an entry.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/WinText.h"

using namespace kartolin;

namespace wintest {

inline void SetAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesW(platform::win32::Widen(path).c_str(), attributes)) << path;
}

// What FindFirstFileW reports as the entry's MS-DOS name ("" when the long name is one).
inline std::string ShortNameOf(const std::string& path) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(platform::win32::Widen(path).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return "<missing>";
    FindClose(find);
    return platform::win32::Narrow(data.cAlternateFileName);
}

inline std::string Env(const char* name) {
    const DWORD n = GetEnvironmentVariableA(name, nullptr, 0);
    if (n == 0) return {};
    std::string value(n, '\0');
    GetEnvironmentVariableA(name, value.data(), n);
    value.resize(n - 1);
    return value;
}

}  // namespace wintest
