// Files on Windows: whole-file reads, replacement through a temporary file and
// MoveFileExW, and output files on CreateFileW handles (held as C runtime descriptors,
// which the header's OutputFile keeps).
#include "platform/Files.h"

#include <io.h>

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <utility>

#include "platform/win32/WinText.h"

namespace kartolin::platform {

namespace {

using win32::SystemError;
using win32::SystemPath;

kartolin::Status WriteAll(HANDLE handle, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return SystemError(Failure::Write, path, GetLastError());
        if (written == 0) return SystemError(Failure::Write, path, ERROR_DISK_FULL);
        bytes.remove_prefix(written);
    }
    return {};
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

kartolin::Result<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    win32::Handle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return SystemError(Failure::Open, path, GetLastError());
    std::string text;
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) return SystemError(Failure::Read, path, GetLastError());
        if (n == 0) break;
        if (text.size() + n > maxBytes) return FailureError(Failure::TooLarge, path, "", EFBIG, false);
        text.append(buffer, n);
    }
    return text;
}

kartolin::Status WriteFileAtomically(const std::string& path, std::string_view contents) {
    std::random_device random;
    const std::string temp = DirectoryOf(path) + "\\~" + NameOf(path) + ".tmp-" +
                             std::to_string(GetCurrentProcessId()) + "-" + std::to_string(random());
    const std::wstring wideTemp = SystemPath(temp);
    kartolin::Status status;
    {
        win32::Handle file(CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return SystemError(Failure::Create, path, GetLastError());
        status = WriteAll(file.get(), contents, path);
        if (status && !FlushFileBuffers(file.get())) status = SystemError(Failure::Write, path, GetLastError());
    }
    if (status && !MoveFileExW(wideTemp.c_str(), SystemPath(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        status = SystemError(Failure::Replace, path, GetLastError());
    if (!status) DeleteFileW(wideTemp.c_str());
    return status;
}

OutputFile::OutputFile(int fd, std::string path, bool owned) : fd_(fd), path_(std::move(path)), owned_(owned) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), owned_(other.owned_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0 && owned_) _close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        owned_ = other.owned_;
    }
    return *this;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0 && owned_) _close(fd_);
}

kartolin::Result<OutputFile> OutputFile::Create(const std::string& path, bool noFollow) {
    const std::wstring wide = SystemPath(path);
    if (noFollow) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return FailureError(Failure::Create, path, "it is a link", ELOOP, false);
    }
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return SystemError(Failure::Create, path, GetLastError());
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        CloseHandle(handle);
        return FailureError(Failure::Create, path, "no file descriptor left", EMFILE, false);
    }
    return OutputFile(fd, path, true);
}

OutputFile OutputFile::StandardOutput() {
    _setmode(1, _O_BINARY);  // CR LF are written by the writers themselves
    return OutputFile(1, "standard output", false);
}

kartolin::Status OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0) return kartolin::Error{"cannot write " + path_ + ": file is closed", EBADF};
    const HANDLE handle = HandleOf(fd_);
    if (handle == INVALID_HANDLE_VALUE) return kartolin::Error{"cannot write " + path_ + ": no such handle", EBADF};
    return WriteAll(handle, bytes, path_);
}

kartolin::Status OutputFile::Close() {
    if (fd_ < 0) return {};
    const int fd = std::exchange(fd_, -1);
    if (!owned_) return {};
    if (_close(fd) != 0) return FailureError(Failure::Write, path_, "close failed", EIO, false);
    return {};
}

kartolin::Status MakeDirectories(const std::string& path, unsigned) {
    if (path.empty()) return {};
    std::string text = path;
    for (char& c : text) c = c == '/' ? '\\' : c;
    // Each prefix that ends before a "\" is made where missing; the drive root ("C:\")
    // and a UNC server and share ("\\server\share") exist or cannot be made.
    std::size_t start = 0;
    if (text.size() >= 2 && text[1] == ':') start = 2;
    if (text.starts_with("\\\\")) {
        const std::size_t server = text.find('\\', 2);
        start = server == std::string::npos ? text.size() : text.find('\\', server + 1);
        if (start == std::string::npos) start = text.size();
    }
    for (std::size_t pos = start; pos <= text.size(); ++pos) {
        if (pos != text.size() && text[pos] != '\\') continue;
        const std::string partial = text.substr(0, pos);
        if (partial.empty() || partial.back() == ':' || partial.back() == '\\') continue;
        if (!CreateDirectoryW(SystemPath(partial).c_str(), nullptr)) {
            const DWORD code = GetLastError();
            if (code != ERROR_ALREADY_EXISTS && code != ERROR_ACCESS_DENIED)
                return SystemError(Failure::MakeDirectory, partial, code);
        }
    }
    const DWORD attributes = GetFileAttributesW(SystemPath(text).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FailureError(Failure::MakeDirectory, path, "", ENOTDIR, false);
    return {};
}

kartolin::Status RemoveFile(const std::string& path) {
    if (!DeleteFileW(SystemPath(path).c_str())) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) return SystemError(Failure::Remove, path, code);
    }
    return {};
}

}  // namespace kartolin::platform
