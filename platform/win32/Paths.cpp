// Where the program finds and keeps things on Windows: the current directory, the user's
// temporary directory (GetTempPathW), the program's directory for the language and help
// files, the registry key of the settings store, the user's profile folders.
#include "platform/Paths.h"

#include <vector>

#include "platform/win32/WinText.h"

#include <shlobj.h>

namespace kartolin::platform {

namespace {

using win32::Narrow;

std::string Env(const wchar_t* name) {
    std::vector<wchar_t> buffer(512);
    for (;;) {
        const DWORD n = GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return Narrow(std::wstring_view(buffer.data(), n));
        buffer.resize(n + 1);
    }
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A directory without its final backslash, except a drive root ("C:\").
std::string WithoutTrailingBackslash(std::string path) {
    while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':')) path.pop_back();
    return path;
}

std::string FolderPath(int csidl) {
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE)) return {};
    return Narrow(buffer);
}

}  // namespace

std::string CurrentDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0) return {};
        if (n < buffer.size()) return WithoutTrailingBackslash(Narrow(std::wstring_view(buffer.data(), n)));
        buffer.resize(n + 1);
    }
}

kartolin::Result<std::string> PrivateTempDirectory() {
    // The user's own temporary directory: on Windows it lies in the user's profile and
    // only its owner may enter it.
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH + 1) return win32::SystemError(Failure::Find, "TEMP", GetLastError());
    const std::string dir = WithoutTrailingBackslash(Narrow(std::wstring_view(buffer, n)));
    if (!IsDirectory(dir)) return FailureError(Failure::Use, dir, "not a directory", ENOTDIR, false);
    return dir;
}

std::string ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return Narrow(std::wstring_view(buffer.data(), n));
        buffer.resize(buffer.size() * 2);
    }
}

// The Windows build has no helper program: its windows are not built.
std::string HelperProgramPath(std::string_view name) {
    const std::string program = ExecutablePath();
    return program.substr(0, program.find_last_of('\\') + 1) + std::string(name);
}

kartolin::Error RunHelperProgram(const std::string& program, std::span<char* const>) {
    return kartolin::FailureError(Failure::Start, program, "not available on Windows", ERROR_NOT_SUPPORTED, false);
}

std::string DataDirectory() {
    const std::string fromEnv = Env(L"KARTOLIN_DATA_DIR");
    if (!fromEnv.empty()) return fromEnv;
    // The language and help files lie beside the program; in the build tree, in its
    // resources folder.
    const std::string program = ExecutablePath();
    const auto slash = program.find_last_of('\\');
    const std::string exeDir = slash == std::string::npos ? std::string(".") : program.substr(0, slash);
    const std::string buildTree = exeDir + "\\resources";
    if (IsDirectory(buildTree)) return buildTree;
    return exeDir;
}

std::string HomeDirectory() {
    std::string home = FolderPath(CSIDL_PROFILE);
    if (home.empty()) home = Env(L"USERPROFILE");
    return home.empty() ? std::string("C:\\") : home;
}

bool IsOwnDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> UserHomeDirectories() { return {}; }

std::string SettingsStorePath(std::string_view application) {
    return "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\" + std::string(application);
}

std::string DataHome() {
    std::string data = FolderPath(CSIDL_APPDATA);
    if (data.empty()) data = Env(L"APPDATA");
    return data.empty() ? HomeDirectory() : data;
}

}  // namespace kartolin::platform
