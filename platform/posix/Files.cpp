#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/posix/Shared.h"

namespace kartolin::platform {

using posix::DirectoryOf;
using posix::ErrnoError;

using posix::WriteAll;

kartolin::Result<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrnoError(Failure::Open, path, errno);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            close(fd);
            return ErrnoError(Failure::Read, path, code);
        }
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            close(fd);
            return FailureError(Failure::TooLarge, path, "", EFBIG, false);
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

kartolin::Status WriteFileAtomically(const std::string& path, std::string_view contents) {
    std::random_device random;
    const std::string temp = DirectoryOf(path) + "/." + path.substr(path.find_last_of('/') + 1) + ".tmp-" +
                             std::to_string(getpid()) + "-" + std::to_string(random());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return ErrnoError(Failure::Create, path, errno);
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) fchmod(fd, existing.st_mode & 07777);
    kartolin::Status status = WriteAll(fd, contents, path);
    if (status && fsync(fd) != 0) status = ErrnoError(Failure::Write, path, errno);
    if (close(fd) != 0 && status) status = ErrnoError(Failure::Write, path, errno);
    if (status && rename(temp.c_str(), path.c_str()) != 0) status = ErrnoError(Failure::Replace, path, errno);
    if (!status) unlink(temp.c_str());
    return status;
}

OutputFile::OutputFile(int fd, std::string path, bool owned) : fd_(fd), path_(std::move(path)), owned_(owned) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), owned_(other.owned_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0 && owned_) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        owned_ = other.owned_;
    }
    return *this;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0 && owned_) ::close(fd_);
}

kartolin::Result<OutputFile> OutputFile::Create(const std::string& path, bool noFollow) {
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) return ErrnoError(Failure::Create, path, errno);
    return OutputFile(fd, path, true);
}

OutputFile OutputFile::StandardOutput() { return OutputFile(STDOUT_FILENO, "standard output", false); }

kartolin::Status OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0) return kartolin::Error{"cannot write " + path_ + ": file is closed", EBADF};
    return WriteAll(fd_, bytes, path_);
}

kartolin::Status OutputFile::Close() {
    if (fd_ < 0) return {};
    const int fd = std::exchange(fd_, -1);
    if (!owned_) return {};
    // A file that another process deleted while it was written took every byte and is
    // gone: that is no written listing.
    struct stat st;
    const bool deleted = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0;
    if (::close(fd) != 0) return ErrnoError(Failure::Write, path_, errno);
    if (deleted) return FailureError(Failure::DeletedWhileWritten, path_, "", ENOENT, false);
    return {};
}

kartolin::Status MakeDirectories(const std::string& path, unsigned mode) {
    if (path.empty()) return {};
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return ErrnoError(Failure::MakeDirectory, partial, errno);
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FailureError(Failure::MakeDirectory, path, "", ENOTDIR, false);
    return {};
}

kartolin::Status RemoveFile(const std::string& path) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return ErrnoError(Failure::Remove, path, errno);
    return {};
}

}  // namespace kartolin::platform
