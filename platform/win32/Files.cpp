// Files on Windows: whole-file reads, replacement through a temporary file and
// MoveFileExW, and output files on CreateFileW handles (held as C runtime descriptors,
// which the header's OutputFile keeps).
#include "platform/Files.h"

#include <io.h>

#include <algorithm>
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
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr))
            return SystemError(Failure::Write, path, GetLastError());
        // A call that succeeds without writing anything would repeat forever, so it is reported as
        // a full disk.
        if (written == 0) return SystemError(Failure::Write, path, ERROR_DISK_FULL);
        bytes.remove_prefix(written);
    }
    return {};
}

// The result has no trailing separator and callers add "\" themselves. "C:\a.txt" gives "C:",
// which is the root only once that "\" follows; "a.txt" gives ".".
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The handle is only borrowed: it belongs to the descriptor, and _close ends both. Calling
// CloseHandle on it would leave a descriptor without a handle.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

// Sharing for write and delete lets files be read that another process still has open, such as a
// growing log; the text is then whatever each read finds.
kartolin::Result<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    win32::Handle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return SystemError(Failure::Open, path, GetLastError());
    std::string text;
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr))
            return SystemError(Failure::Read, path, GetLastError());
        if (n == 0) break;
        // Tested before the append, so text never grows beyond maxBytes. A file of exactly
        // maxBytes is accepted; one byte more is an error, not a cut text.
        if (text.size() + n > maxBytes) return FailureError(Failure::TooLarge, path, "", EFBIG, false);
        text.append(buffer, n);
    }
    return text;
}

// Readers of path see the old content or the new, since the data goes to a temporary file first
// and takes over the name in one move. The temporary file lies in the same directory, which keeps
// the move within one volume. Errors name path, the file the caller knows.
kartolin::Status WriteFileAtomically(const std::string& path, std::string_view contents) {
    std::random_device random;
    const std::string temp = DirectoryOf(path) + "\\~" + NameOf(path) + ".tmp-" +
                             std::to_string(GetCurrentProcessId()) + "-" + std::to_string(random());
    const std::wstring wideTemp = SystemPath(temp);
    kartolin::Status status;
    {
        // The inner block ends the handle's life before the move and the delete below, which an
        // open handle without sharing would block. CREATE_NEW never opens a file that exists, so a
        // failure here leaves nothing to delete.
        win32::Handle file(
            CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return SystemError(Failure::Create, path, GetLastError());
        status = WriteAll(file.get(), contents, path);
        // Flushed before the move, so that the name doesn't pass to a file whose data has not
        // reached the disk.
        if (status && !FlushFileBuffers(file.get())) status = SystemError(Failure::Write, path, GetLastError());
    }
    if (status &&
        !MoveFileExW(wideTemp.c_str(), SystemPath(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        status = SystemError(Failure::Replace, path, GetLastError());
    if (!status) DeleteFileW(wideTemp.c_str());
    return status;
}

OutputFile::OutputFile(int fd, std::string path, bool owned) : fd_(fd), path_(std::move(path)), owned_(owned) {}

// Emptying fd_ and temporary_ in the source matters: its destructor runs Discard, which would
// otherwise close the descriptor and delete the temporary file that now belong here. exchange is
// used for the string because a plain move leaves its content unspecified.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      owned_(other.owned_),
      temporary_(std::exchange(other.temporary_, {})),
      target_(std::move(other.target_)),
      failed_(other.failed_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        // The output held so far is given up first; its temporary file is deleted, not committed.
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        owned_ = other.owned_;
        temporary_ = std::exchange(other.temporary_, {});
        target_ = std::move(other.target_);
        failed_ = other.failed_;
    }
    return *this;
}

// An output that was never closed is no complete listing: the old file stays.
OutputFile::~OutputFile() { Discard(); }

// Gives up the output. The descriptor is closed before the delete, since the handle was opened
// without delete sharing. After Commit temporary_ is empty, so the finished file is not touched;
// after Close alone the temporary file is still removed.
void OutputFile::Discard() {
    if (fd_ >= 0 && owned_) _close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) DeleteFileW(SystemPath(std::exchange(temporary_, {})).c_str());
}

std::optional<int> NamedDescriptor(std::string_view) { return std::nullopt; }

// Opens an output that takes the place of path only at Commit; until then writes go to a temporary
// file beside it and the old file stays readable. The fallback to Create has no such protection,
// as it writes to path directly.
kartolin::Result<OutputFile> OutputFile::Replace(const std::string& path) {
    const std::wstring wide = SystemPath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return SystemError(Failure::Create, path, ERROR_DIRECTORY);
    // A device name (NUL, CON) is written as it is.
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND) return Create(path);
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        std::string temporary =
            DirectoryOf(path) + "\\~" + NameOf(path) + ".kartolin-" + std::to_string(random() % 1000000000u);
        HANDLE handle = CreateFileW(SystemPath(temporary).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            // Another file already has this random name: try the next one. Attempts 0 to 99 may be
            // repeated, so the 101st collision is returned as an error. Any other failure is
            // returned at once.
            if (code == ERROR_FILE_EXISTS && attempt < 100) continue;
            return SystemError(Failure::Create, path, code);
        }
        // On success the descriptor owns the handle and only _close may end it. On failure the
        // handle is still ours, so it is closed here, and then the empty temporary file is
        // deleted.
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
        if (fd < 0) {
            CloseHandle(handle);
            DeleteFileW(SystemPath(temporary).c_str());
            return FailureError(Failure::Create, path, "no file descriptor left", EMFILE, false);
        }
        OutputFile file(fd, path, true);
        // From here on the destructor of file deletes the temporary file unless Commit has taken
        // its name.
        file.temporary_ = std::move(temporary);
        file.target_ = path;
        return file;
    }
}

kartolin::Result<OutputFile> OutputFile::Create(const std::string& path, bool noFollow) {
    const std::wstring wide = SystemPath(path);
    if (noFollow) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return FailureError(Failure::Create, path, "it is a link", ELOOP, false);
    }
    // CREATE_ALWAYS empties an existing file at once, so its old content is gone even if nothing
    // is written later. temporary_ stays empty, which reduces Commit to a Close.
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
    // Not owned: Close and Discard forget descriptor 1 but leave it open for the rest of the
    // process.
    return OutputFile(1, "standard output", false);
}

kartolin::Status OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0) return kartolin::Error{"cannot write " + path_ + ": file is closed", EBADF};
    // Writing goes straight to the handle, past the C runtime, so neither its buffers nor its
    // line-end translation take part.
    const HANDLE handle = HandleOf(fd_);
    if (handle == INVALID_HANDLE_VALUE) return kartolin::Error{"cannot write " + path_ + ": no such handle", EBADF};
    kartolin::Status status = WriteAll(handle, bytes, path_);
    // The mark stays set for the life of the output: bytes are missing now, so Commit must not
    // replace the old file even if later writes succeed.
    if (!status) failed_ = true;
    return status;
}

// Flushes where a replacement is to follow, then closes. It does not move the temporary file into
// place; that is left to Commit.
kartolin::Status OutputFile::Close() {
    if (fd_ < 0) return {};
    // Taken out first, so that a second Close, or the destructor, can't close a descriptor number
    // that may have been given to another file.
    const int fd = std::exchange(fd_, -1);
    if (!owned_) return {};
    kartolin::Status status;
    if (!temporary_.empty() && !failed_ && !FlushFileBuffers(HandleOf(fd)))
        status = SystemError(Failure::Write, path_, GetLastError());
    // _close comes first in the condition, so it runs even after a failed flush; the test of
    // status then keeps the earlier error as the one reported.
    if (_close(fd) != 0 && status) status = FailureError(Failure::Write, path_, "close failed", EIO, false);
    if (!status) failed_ = true;
    return status;
}

// Close must come first, because a file that is open without delete sharing can't be moved. Then
// the temporary file replaces the target, or is deleted if any write, flush, close or the move
// itself failed, and the old target stays.
kartolin::Status OutputFile::Commit() {
    kartolin::Status status = Close();
    if (temporary_.empty()) return status;
    // Taking the name out of temporary_ ends the destructor's claim on it and makes a second
    // Commit return after Close.
    const std::wstring temporary = SystemPath(std::exchange(temporary_, {}));
    if (!failed_ && !MoveFileExW(temporary.c_str(), SystemPath(target_).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        status = SystemError(Failure::Replace, path_, GetLastError());
        failed_ = true;
    }
    if (failed_) DeleteFileW(temporary.c_str());
    return status;
}

InputStream::InputStream(int fd, std::string path, bool owned, bool waits)
    : fd_(fd), path_(std::move(path)), owned_(owned), waits_(waits) {}

InputStream::InputStream(InputStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), owned_(other.owned_), waits_(other.waits_) {}

InputStream& InputStream::operator=(InputStream&& other) noexcept {
    if (this != &other) {
        // Standard input is not owned, so assigning over it leaves descriptor 0 open.
        if (fd_ >= 0 && owned_) _close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        owned_ = other.owned_;
        waits_ = other.waits_;
    }
    return *this;
}

InputStream::~InputStream() {
    if (fd_ >= 0 && owned_) _close(fd_);
}

// "-" means standard input, which is taken as it is and marked as one that may wait. A named path
// must be a disk file or a pipe; only the pipe is marked as waiting.
kartolin::Result<InputStream> InputStream::Open(const std::string& path) {
    if (path == "-") {
        _setmode(0, _O_BINARY);
        return InputStream(0, "-", false, true);
    }
    HANDLE handle = CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return SystemError(Failure::Open, path, GetLastError());
    const DWORD type = GetFileType(handle);
    // Consoles and devices such as NUL are character devices and are refused here.
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
        CloseHandle(handle);
        return FailureError(Failure::NotFileOrPipe, path, "", EINVAL, false);
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_RDONLY);
    if (fd < 0) {
        CloseHandle(handle);
        return FailureError(Failure::Open, path, "no file descriptor left", EMFILE, false);
    }
    return InputStream(fd, path, true, type == FILE_TYPE_PIPE);
}

// A pipe's read waits until data comes; Cancel is seen between reads.
kartolin::Result<std::size_t> InputStream::Read(char* buffer, std::size_t size, const std::atomic<bool>& cancel) {
    // Zero stands for a cancelled read as well as for the end of the input, so a caller that must
    // tell them apart has to look at cancel itself.
    if (cancel.load(std::memory_order_relaxed)) return std::size_t{0};
    DWORD n = 0;
    // At most 1 MiB a call, which fits a DWORD and brings the cancel test round again soon during
    // a large read. Callers must expect fewer bytes than they asked for.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
    if (!ReadFile(HandleOf(fd_), buffer, chunk, &n, nullptr)) {
        const DWORD code = GetLastError();
        // A pipe whose writer has closed its end reports a broken pipe; that is its normal end of
        // data.
        if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return std::size_t{0};
        return SystemError(Failure::Read, path_, code);
    }
    return static_cast<std::size_t>(n);
}

// Makes path and its missing parents, from the outermost inwards. "C:\a\b" starts at index 2: "C:"
// is skipped, then "C:\a" and "C:\a\b" are made. An empty path succeeds with nothing done.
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
        // Skips a bare drive and the empty steps of doubled or trailing separators: "C:\a\" makes
        // "C:\a" and passes over the rest.
        if (partial.empty() || partial.back() == ':' || partial.back() == '\\') continue;
        if (!CreateDirectoryW(SystemPath(partial).c_str(), nullptr)) {
            const DWORD code = GetLastError();
            // An existing parent may answer with either code, a drive or share above all, so
            // neither stops the loop; the check after it decides.
            if (code != ERROR_ALREADY_EXISTS && code != ERROR_ACCESS_DENIED)
                return SystemError(Failure::MakeDirectory, partial, code);
        }
    }
    // ERROR_ALREADY_EXISTS is also what a plain file of that name gives, and a refused access was
    // let through, so only this shows that a directory is really there.
    const DWORD attributes = GetFileAttributesW(SystemPath(text).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FailureError(Failure::MakeDirectory, path, "", ENOTDIR, false);
    return {};
}

// A file that is already missing, or whose folder is, counts as removed, so the call can be
// repeated.
kartolin::Status RemoveFile(const std::string& path) {
    if (!DeleteFileW(SystemPath(path).c_str())) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
            return SystemError(Failure::Remove, path, code);
    }
    return {};
}

}  // namespace kartolin::platform
