/*
 * Writes a file so that readers see either the old contents or the complete new ones. Create
 * resolves symlinks and opens a temporary beside the real target, Write fills it, and Commit
 * syncs, closes and renames it. Destroying or overwriting an uncommitted object removes the
 * temporary and leaves the target as it was. Standard output, devices and pipes have no temporary
 * and are written directly.
 */
#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <utility>

#include "platform/posix/Shared.h"

namespace kartolin::platform {

using posix::DirectoryOf;
using posix::ErrnoError;

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links

// The path a chain of symlinks ends at (which need not exist yet).
kartolin::Result<std::string> EndOfLinks(std::string path) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st;
        // A path that does not exist also ends the chain: it is where the new file will be
        // created.
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buffer[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
        if (n < 0) return ErrnoError(Failure::Read, path, errno);
        std::string link(buffer, static_cast<std::size_t>(n));
        // Relative link text counts from the folder of the link, not from the current directory.
        path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
    }
    // Reached after 40 links, so a loop of links ends here as ELOOP.
    return ErrnoError(Failure::Create, path, ELOOP);
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

kartolin::Result<ReplacingFile> ReplacingFile::Create(const std::string& path) {
    if (path == "-") return ReplacingFile(STDOUT_FILENO, "standard output", {}, {}, false);
    kartolin::Result<std::string> target = EndOfLinks(path);
    if (!target) return target.error();
    struct stat st;
    const bool exists = stat(target->c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return ErrnoError(Failure::Create, path, EISDIR);
    // Renaming over a device or pipe would replace it with a plain file, so it is opened itself.
    // The empty temporary name makes Commit skip the sync and the rename.
    if (exists && !S_ISREG(st.st_mode)) {
        const int fd = open(target->c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return ErrnoError(Failure::Open, path, errno);
        return ReplacingFile(fd, path, *target, {}, true);
    }
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Placed in the target's folder because rename works only within one file system. If the
        // name exists, up to 16 random ones are tried before EEXIST is returned.
        std::string temp = DirectoryOf(*target) + "/." + FileNameOf(*target) + ".tmp-" + std::to_string(getpid()) +
                           "-" + std::to_string(random());
        // 0666 and the umask, as any new file; a replaced file gets its own mode back.
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return ErrnoError(Failure::Create, path, errno);
        }
        if (exists) {
            (void)fchmod(fd, st.st_mode & 07777);
            (void)fchown(fd, st.st_uid, st.st_gid);  // only root may; the mode is kept regardless
        }
        return ReplacingFile(fd, path, *target, std::move(temp), true);
    }
    return ErrnoError(Failure::Create, path, EEXIST);
}

ReplacingFile::ReplacingFile(int fd, std::string path, std::string target, std::string temp, bool owned)
    : fd_(fd), path_(std::move(path)), target_(std::move(target)), temp_(std::move(temp)), owned_(owned) {}

// temp_ is explicitly emptied in the source, whose destructor would otherwise unlink the file this
// object is still writing.
ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, {})),
      owned_(other.owned_) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
    if (this != &other) {
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        temp_ = std::exchange(other.temp_, {});
        owned_ = other.owned_;
    }
    return *this;
}

ReplacingFile::~ReplacingFile() { Discard(); }

// A failure is reported here but not remembered, so the caller must not go on to Commit after one.
kartolin::Status ReplacingFile::Write(std::string_view bytes) {
    if (fd_ < 0) return kartolin::Error{"cannot write " + path_ + ": file is closed", EBADF};
    return posix::WriteAll(fd_, bytes, path_);
}

// Closes without looking at the result, which is enough for output that is being dropped; Commit
// does its own close to catch late write errors.
void ReplacingFile::Release() {
    if (fd_ >= 0 && owned_) ::close(fd_);
    fd_ = -1;
}

// Works once: the descriptor is gone afterwards, and a second call returns EBADF. The data is
// synced before the rename, so the target's name never leads to contents that are not yet on the
// disk.
kartolin::Status ReplacingFile::Commit() {
    if (fd_ < 0) return kartolin::Error{"cannot write " + path_ + ": file is closed", EBADF};
    kartolin::Status status;
    if (!temp_.empty() && fsync(fd_) != 0) status = ErrnoError(Failure::Write, path_, errno);
    // Taken out of the object before closing, so that the destructor cannot close the same number
    // again.
    const int fd = std::exchange(fd_, -1);
    if (owned_ && ::close(fd) != 0 && status) status = ErrnoError(Failure::Write, path_, errno);
    if (!temp_.empty()) {
        if (status && rename(temp_.c_str(), target_.c_str()) != 0) status = ErrnoError(Failure::Replace, path_, errno);
        if (!status) unlink(temp_.c_str());
        // Cleared whether or not the rename worked, as by now the name is either renamed or
        // unlinked and Discard must leave it alone.
        temp_.clear();
    }
    return status;
}

// After Commit both the descriptor and the name are empty, so this does nothing.
void ReplacingFile::Discard() {
    Release();
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace kartolin::platform
