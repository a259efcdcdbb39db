// Directory enumeration on Linux: getdents64 on an opened directory plus one fstatat per entry
// relative to the directory's descriptor.
#include "platform/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/Attributes.h"
#include "platform/posix/Shared.h"

namespace kartolin::platform {

using posix::ErrnoError;

namespace {

// Maps a stat result (after following links) onto the attribute bits.
uint32_t AttributesOf(const struct stat& st, const char* name) {
    uint32_t attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= kAttrDirectory;
    if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
    if (name[0] == '.') attributes |= kAttrHidden;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) attributes |= kAttrSystem;
    return attributes;
}

FileIdentity IdentityOf(const struct stat& st) {
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

void FillFromStat(DirEntry& entry, const struct stat& st, const char* name) {
    entry.attributes = AttributesOf(st, name);
    entry.identity = IdentityOf(st);
    entry.size = S_ISDIR(st.st_mode) || st.st_size < 0 ? 0 : static_cast<uint64_t>(st.st_size);
    entry.mtime = static_cast<int64_t>(st.st_mtim.tv_sec);
}

// A link whose target is missing: a "system" entry with the link's own time.
void FillDangling(DirEntry& entry, const struct stat& linkStat, const char* name) {
    entry.attributes = kAttrSystem | (name[0] == '.' ? kAttrHidden : 0u);
    entry.size = 0;
    entry.mtime = static_cast<int64_t>(linkStat.st_mtim.tv_sec);
    entry.identity = IdentityOf(linkStat);
}

// The message of a subdirectory that is no longer what its parent's enumeration saw.
kartolin::Error Replaced(const std::string& path) {
    return kartolin::FailureError(Failure::Replaced, path, {}, ESTALE, false);
}

const char* BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return path.c_str();
    return path.c_str() + slash + 1;
}

// A path of any length as a directory descriptor and a name relative to it, for the *at()
// calls: a path shorter than PATH_MAX is taken whole (AT_FDCWD); a longer one (a tree
// deeper than PATH_MAX allows as one path) is reached piece by piece, each piece opened
// relative to the one before, so that no single call sees PATH_MAX bytes or more.
class AtPath {
public:
    explicit AtPath(const std::string& path) {
        std::size_t pos = 0;
        while (path.size() - pos >= PATH_MAX) {
            std::size_t cut = path.rfind('/', pos + PATH_MAX - 2);
            if (cut == std::string::npos || cut < pos || (cut == pos && pos > 0)) {
                error_ = ENAMETOOLONG;  // a single name longer than any file system allows
                return;
            }
            const std::string piece = cut == 0 ? std::string("/") : path.substr(pos, cut - pos);
            const int next = openat(fd_, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (next < 0) {
                error_ = errno;
                return;
            }
            if (fd_ >= 0) close(fd_);
            fd_ = next;
            pos = cut + 1;
        }
        rest_ = path.substr(pos);
        if (rest_.empty()) rest_.assign(1, '.');
    }
    ~AtPath() {
        if (fd_ >= 0) close(fd_);
    }
    AtPath(const AtPath&) = delete;
    AtPath& operator=(const AtPath&) = delete;

    // 0 when the path was reached, else the errno of the piece that failed.
    int error() const { return error_; }
    int dirfd() const { return fd_; }
    const char* name() const { return rest_.c_str(); }

private:
    int fd_ = AT_FDCWD;
    int error_ = 0;
    std::string rest_;
};

int StatAt(const std::string& path, struct stat& st, int flags) {
    const AtPath at(path);
    if (at.error() != 0) {
        errno = at.error();
        return -1;
    }
    return fstatat(at.dirfd(), at.name(), &st, flags);
}

}  // namespace

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}
DirectoryHandle::~DirectoryHandle() {
    if (fd_ >= 0) close(fd_);
}

namespace {

// The entries of an open directory, read in batches straight from the descriptor
// (getdents64), so that no DIR stream owns it: when the enumeration ends, the same
// descriptor is kept for opening the subdirectories.
class EntryStream {
public:
    // The next entry; null at the end, or on a read error (then error() is its errno).
    const struct dirent64* Next(int fd) {
        if (pos_ == end_) {
            if (done_) return nullptr;
            if (!buffer_)
                buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);  // only what is read is touched
            const ssize_t n = getdents64(fd, buffer_.get(), kBufferSize);
            if (n <= 0) {
                if (n < 0) error_ = errno;
                done_ = true;
                return nullptr;
            }
            pos_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
        const auto* entry = reinterpret_cast<const struct dirent64*>(buffer_.get() + pos_);
        pos_ += entry->d_reclen;
        return entry;
    }
    int error() const { return error_; }
    // Ends the enumeration and gives the buffer back.
    void Finish() {
        buffer_.reset();
        pos_ = end_ = 0;
        done_ = true;
    }

private:
    static constexpr std::size_t kBufferSize = 32 * 1024;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool done_ = false;
    int error_ = 0;
};

}  // namespace

struct DirectoryReader::Impl {
    int fd = -1;
    EntryStream entries;
    std::string path;
    std::optional<kartolin::Error> error;
    FileIdentity identity;
    ~Impl() {
        if (fd >= 0) close(fd);
    }
};

DirectoryReader::DirectoryReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DirectoryReader::DirectoryReader(DirectoryReader&&) noexcept = default;
DirectoryReader& DirectoryReader::operator=(DirectoryReader&&) noexcept = default;
DirectoryReader::~DirectoryReader() = default;

namespace {

// A reader over an open descriptor (which it takes over).
std::unique_ptr<DirectoryReader::Impl> Adopt(int fd, const std::string& path, const FileIdentity& identity) {
    auto impl = std::make_unique<DirectoryReader::Impl>();
    impl->fd = fd;
    impl->path = path;
    impl->identity = identity;
    return impl;
}

}  // namespace

kartolin::Result<DirectoryReader> DirectoryReader::Open(const std::string& path) {
    const AtPath at(path.empty() ? std::string(".") : path);
    if (at.error() != 0) return ErrnoError(Failure::OpenDirectory, path, at.error());
    const int fd = openat(at.dirfd(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ErrnoError(Failure::OpenDirectory, path, errno);
    struct stat st;
    const FileIdentity identity = fstat(fd, &st) == 0 ? IdentityOf(st) : FileIdentity{};
    return DirectoryReader(Adopt(fd, path, identity));
}

kartolin::Result<DirectoryReader> DirectoryReader::OpenChild(const DirectoryHandle& parent, std::string_view name,
                                                             const std::string& path, const FileIdentity& listed) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = -1;
    if (!parent.empty()) {
        const std::string child(name);
        fd = openat(parent.fd_, child.c_str(), kFlags);
    } else {
        const AtPath at(path);
        if (at.error() != 0) return ErrnoError(Failure::OpenDirectory, path, at.error());
        fd = openat(at.dirfd(), at.name(), kFlags);
    }
    if (fd < 0) {
        // A link or a file where the enumeration saw a directory.
        if (errno == ELOOP || errno == ENOTDIR) return Replaced(path);
        return ErrnoError(Failure::OpenDirectory, path, errno);
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int code = errno;
        close(fd);
        return ErrnoError(Failure::OpenDirectory, path, code);
    }
    const FileIdentity opened = IdentityOf(st);
    if (listed.known && opened != listed) {
        close(fd);
        return Replaced(path);
    }
    return DirectoryReader(Adopt(fd, path, opened));
}

const FileIdentity& DirectoryReader::identity() const { return impl_->identity; }

DirectoryHandle DirectoryReader::Keep() {
    // The enumeration's buffer goes now; its descriptor stays open in the handle.
    impl_->entries.Finish();
    return DirectoryHandle(std::exchange(impl_->fd, -1));
}

bool DirectoryReader::Next(DirEntry& entry) {
    if (impl_->fd < 0) return false;  // kept
    for (;;) {
        const struct dirent64* d = impl_->entries.Next(impl_->fd);
        if (!d) {
            if (impl_->entries.error() != 0) {
                impl_->error = ErrnoError(Failure::ReadDirectory, impl_->path, impl_->entries.error());
            }
            return false;
        }
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;

        struct stat st;
        bool isLink = d->d_type == DT_LNK;
        if (d->d_type == DT_UNKNOWN) {
            if (fstatat(impl_->fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) continue;  // deleted meanwhile
                st = {};
            }
            isLink = S_ISLNK(st.st_mode);
        }
        entry.name.assign(name);
        entry.shortName.clear();
        entry.isSymlink = isLink;
        if (fstatat(impl_->fd, name, &st, 0) == 0) {
            FillFromStat(entry, st, name);
            return true;
        }
        const int code = errno;
        struct stat linkStat;
        if (fstatat(impl_->fd, name, &linkStat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;  // deleted meanwhile
            // Known by name only (for example a directory without search permission).
            entry.attributes =
                (d->d_type == DT_DIR ? kAttrDirectory : kAttrSystem) | (name[0] == '.' ? kAttrHidden : 0u);
            entry.size = 0;
            entry.mtime = 0;
            return true;
        }
        if (S_ISLNK(linkStat.st_mode)) {
            entry.isSymlink = true;
            FillDangling(entry, linkStat, name);
            return true;
        }
        (void)code;
        FillFromStat(entry, linkStat, name);
        return true;
    }
}

const std::optional<kartolin::Error>& DirectoryReader::error() const { return impl_->error; }

kartolin::Result<DirEntry> StatPath(const std::string& path) {
    DirEntry entry;
    entry.name = BaseName(path);
    struct stat st;
    struct stat linkStat;
    if (StatAt(path, linkStat, AT_SYMLINK_NOFOLLOW) != 0) return ErrnoError(Failure::Find, path, errno);
    entry.isSymlink = S_ISLNK(linkStat.st_mode);
    if (StatAt(path, st, 0) == 0) {
        FillFromStat(entry, st, entry.name.c_str());
    } else {
        FillDangling(entry, linkStat, entry.name.c_str());
    }
    return entry;
}

std::size_t OpenHandleLimit() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<std::size_t>(count);
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<std::size_t>(online) : 1;
}

PathKind KindOf(const std::string& path) {
    struct stat st;
    if (path.empty() || StatAt(path, st, 0) != 0) return PathKind::Missing;
    if (S_ISDIR(st.st_mode)) return PathKind::Directory;
    if (S_ISREG(st.st_mode)) return PathKind::File;
    return PathKind::Other;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first;
    struct stat second;
    if (a.empty() || b.empty() || stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace kartolin::platform
