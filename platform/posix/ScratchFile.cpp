/*
 * Keeps temporary data in a file that has no name while in use, so the system frees its space once
 * the descriptor closes, even after a crash. Create opens it, Append writes at size_ and ReadAt
 * reads at a given offset. pwrite and pread leave the descriptor's own position alone, so reads
 * don't disturb where the next Append goes.
 */
#include "platform/ScratchFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/posix/Shared.h"

namespace kartolin::platform {

using posix::ErrnoError;

namespace {

std::string TemporaryDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored, since its meaning would change with the current directory.
    if (tmp && tmp[0] == '/') return tmp;
    return "/tmp";
}

}  // namespace

kartolin::Result<ScratchFile> ScratchFile::Create() {
    std::string dir = TemporaryDirectory();
    // A file that never has a name where the file system allows it; else a name that is
    // removed at once.
    int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string name = dir + "/kartolin-XXXXXX";
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return ErrnoError(Failure::Create, name, errno);
        unlink(name.c_str());
    }
    return ScratchFile(fd, std::move(dir));
}

void ScratchFile::Close() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
}

kartolin::Status ScratchFile::Append(std::string_view bytes) {
    const int fd = static_cast<int>(handle_);
    std::uint64_t at = size_;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR) continue;
            return ErrnoError(Failure::Write, directory_, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += static_cast<std::uint64_t>(n);
    }
    // size_ moves only after every byte is written. If 30 of 50 bytes reach a file of size 100
    // before an error, size_ stays 100 and the next Append overwrites them.
    size_ = at;
    return {};
}

kartolin::Result<std::size_t> ScratchFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const {
    const int fd = static_cast<int>(handle_);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return ErrnoError(Failure::Read, directory_, errno);
        }
        // End of file: the caller gets a count below size, not an error.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace kartolin::platform
