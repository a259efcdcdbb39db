// Shell services on Windows: the Send To folder (SHGetSpecialFolderPathW, CSIDL_SENDTO),
// the text viewer through the shell's "open" verb, and the raw command line.
#include "platform/Shell.h"

#include "platform/win32/WinText.h"

#include <shellapi.h>
#include <shlobj.h>

namespace kartolin::platform {

std::optional<std::string> SendToFolder() {
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_SENDTO, FALSE) || buffer[0] == L'\0') return std::nullopt;
    return win32::Narrow(buffer);
}

kartolin::Status StartViewer(const std::string& viewer, const std::string& file) {
    const std::wstring program = win32::Widen(viewer);
    // The listing's path is the viewer's one argument: quoted when it holds blanks, which
    // a viewer would otherwise take for several arguments.
    std::wstring parameter = win32::Widen(file);
    if (parameter.find_first_of(L" \t") != std::wstring::npos) parameter = L"\"" + parameter + L"\"";
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", program.c_str(), parameter.c_str(), nullptr, SW_SHOWNORMAL));
    // Values up to 32 are the shell's error codes.
    if (result <= 32) return FailureError(Failure::Start, viewer, "", static_cast<int>(result), false);
    return {};
}

std::string CommandLineText() {
    const wchar_t* line = GetCommandLineW();
    if (!line) return {};
    // The program's name comes first, in double quotes when it holds blanks; everything
    // after it and the blanks that follow is the command line proper.
    const wchar_t* p = line;
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p == L'"') ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return win32::Narrow(p);
}

}  // namespace kartolin::platform
