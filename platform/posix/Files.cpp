/*
 * Reads and writes files through raw descriptors, turning errno into the program's errors.
 * OutputFile::Replace writes a regular file under a temporary name in the target's folder; Commit
 * renames it into place, and destroying the object without Commit removes it, so the old file
 * survives. OutputFile::Create instead truncates the file at once and has nothing to undo.
 * InputStream polls pipes and standard input in short waits, so that a cancel flag is noticed
 * while no data comes.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    // Read straight into the text, in pieces of the file's size where it has one (so that a
    // small file takes one read and its end one more).
    struct stat st;
    std::size_t piece = 65536;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // The extra byte makes the first read come back short when the file fits, and lets the
        // limit be seen as passed. A 100-byte file with a limit of 1000 is read with a piece of
        // 101; with a limit of 10 the piece is 11, and 11 bytes read are already too many. Files
        // that report size 0 keep the 64 KiB piece.
        piece = std::min(static_cast<std::size_t>(st.st_size), maxBytes) + 1;
    }
    std::string text;
    for (;;) {
        const std::size_t used = text.size();
        text.resize(used + piece);
        const ssize_t n = ::read(fd, text.data() + used, piece);
        // Cuts the text back to what was really read. On an error n is -1 and counts as 0, so a
        // retry after EINTR starts at the same offset.
        text.resize(used + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            close(fd);
            return ErrnoError(Failure::Read, path, code);
        }
        if (n == 0) break;
        if (text.size() > maxBytes) {
            close(fd);
            return FailureError(Failure::TooLarge, path, "", EFBIG, false);
        }
        // A full piece: more is likely to come; else most likely only the end.
        piece = static_cast<std::size_t>(n) == piece ? std::max<std::size_t>(2 * piece, 65536) : 4096;
    }
    close(fd);
    return text;
}

// The contents go to a temporary file in the same folder, since rename cannot cross file systems,
// and reach the disk before the rename. The first failure is the one returned, and after a failure
// the temporary is removed. A symlink at the path is itself replaced, where OutputFile::Replace
// writes through it.
kartolin::Status WriteFileAtomically(const std::string& path, std::string_view contents) {
    std::random_device random;
    // For a path without a slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string temp = DirectoryOf(path) + "/." + path.substr(path.find_last_of('/') + 1) + ".tmp-" +
                             std::to_string(getpid()) + "-" + std::to_string(random());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return ErrnoError(Failure::Create, path, errno);
    struct stat existing;
    // The umask has already cut the 0666 given to open; fchmod ignores the umask, so the old
    // file's mode is restored in full.
    if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) fchmod(fd, existing.st_mode & 07777);
    kartolin::Status status = WriteAll(fd, contents, path);
    if (status && fsync(fd) != 0) status = ErrnoError(Failure::Write, path, errno);
    // Closed even after an earlier failure, whose error is then kept.
    if (close(fd) != 0 && status) status = ErrnoError(Failure::Write, path, errno);
    if (status && rename(temp.c_str(), path.c_str()) != 0) status = ErrnoError(Failure::Replace, path, errno);
    if (!status) unlink(temp.c_str());
    return status;
}

OutputFile::OutputFile(int fd, std::string path, bool owned) : fd_(fd), path_(std::move(path)), owned_(owned) {}

// The source is left with descriptor -1 and no temporary name, so its destructor neither closes
// nor unlinks what now belongs here. The name is exchanged because a moved-from string need not be
// empty.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      owned_(other.owned_),
      temporary_(std::exchange(other.temporary_, {})),
      target_(std::move(other.target_)),
      failed_(other.failed_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        // An uncommitted output held so far is dropped before the new one is taken over.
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

// Can be called repeatedly, as both the descriptor and the temporary name are cleared. Standard
// output is left open because it is not owned. A file from Create has no temporary, so whatever
// was written to it stays.
void OutputFile::Discard() {
    if (fd_ >= 0 && owned_) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(std::exchange(temporary_, {}).c_str());
}

// Sets no temporary name, so a later Commit amounts to Close.
kartolin::Result<OutputFile> OutputFile::Create(const std::string& path, bool noFollow) {
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) return ErrnoError(Failure::Create, path, errno);
    return OutputFile(fd, path, true);
}

namespace {

// The file a path names after its symlinks, for writing through them: the resolved path
// when the target exists, else the last link's target taken against its folder (a new
// file there), else the path itself.
std::string WriteTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // The size lstat gives is the length of the link's text, but some file systems, such as
        // /proc, report 0; 4096 is taken there.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(current.c_str(), link.data(), link.size());
        if (n <= 0) return current;
        link.resize(static_cast<std::size_t>(n));
        // A link /a/out that holds "../b/list" becomes "/a/../b/list", which the next round
        // examines again.
        current = link.starts_with('/') ? link : DirectoryOf(current) + "/" + link;
    }
    return current;  // a loop: the open below reports it
}

}  // namespace

// Recognises paths that stand for a descriptor this process already has: "/dev/fd/3" gives 3,
// while "/dev/fd/" and "/dev/fd/3x" give nullopt. At most nine digits are taken, so the number
// stays within an int. Whether the descriptor is open is not checked here.
std::optional<int> NamedDescriptor(std::string_view path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (!path.starts_with(prefix)) continue;
        const std::string_view digits = path.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        int n = 0;
        for (const char c : digits) n = n * 10 + (c - '0');
        return n;
    }
    return std::nullopt;
}

// Chooses between a named descriptor, an existing file that is not regular, and a regular or new
// file. The first two are written directly; the third goes through a temporary that needs Commit.
// Errors name the path as given, not the resolved target.
kartolin::Result<OutputFile> OutputFile::Replace(const std::string& path) {
    if (const std::optional<int> named = NamedDescriptor(path)) {
        // A duplicate shares the file offset with the original, so output continues where the
        // descriptor stands, and closing it leaves the original open. Numbers from 3 up keep it
        // out of the standard streams' slots.
        const int fd = fcntl(*named, F_DUPFD_CLOEXEC, 3);
        if (fd < 0) return ErrnoError(Failure::Open, path, errno);
        return OutputFile(fd, path, true);
    }
    const std::string target = WriteTarget(path);
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return ErrnoError(Failure::Create, path, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device, pipe or socket: written as it is (opening a pipe waits for its reader).
        const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return ErrnoError(Failure::Open, path, errno);
        return OutputFile(fd, path, true);
    }
    const std::string folder = DirectoryOf(target);
    const std::string base = target.substr(target.find_last_of('/') + 1);
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        std::string temporary = folder + "/." + base + ".kartolin-" + std::to_string(random() % 1000000000u);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            // O_EXCL refuses a name that is taken, so another random one is tried. Attempts 0 to
            // 99 may go round again; the 101st collision is returned as an error.
            if (errno == EEXIST && attempt < 100) continue;
            return ErrnoError(Failure::Create, path, errno);
        }
        if (exists) {
            // The old file's mode, and its owner where we may give it (root writing a
            // user's listing); the umask decides for a new file.
            (void)fchmod(fd, existing.st_mode & 07777);
            if (geteuid() == 0 && fchown(fd, existing.st_uid, existing.st_gid) != 0) {
                // the listing stays root's; it is written all the same
            }
        }
        // From here the object owns the descriptor and, two lines on, the temporary name, so its
        // destructor cleans up if the caller never commits.
        OutputFile file(fd, path, true);
        file.temporary_ = std::move(temporary);
        file.target_ = target;
        return file;
    }
}

OutputFile OutputFile::StandardOutput() { return OutputFile(STDOUT_FILENO, "standard output", false); }

kartolin::Status OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0) return kartolin::Error{"cannot write " + path_ + ": file is closed", EBADF};
    kartolin::Status status = WriteAll(fd_, bytes, path_);
    // Stays set even if later writes succeed, so Commit will not rename a file with a gap in it
    // over the old one.
    if (!status) failed_ = true;
    return status;
}

// Ends the writing but leaves temporary_ alone: the target is replaced only by Commit, which may
// follow a successful Close. A second call finds the descriptor gone and returns success.
kartolin::Status OutputFile::Close() {
    if (fd_ < 0) return {};
    const int fd = std::exchange(fd_, -1);
    if (!owned_) return {};
    // A file that another process deleted while it was written took every byte and is
    // gone: that is no written listing.
    struct stat st;
    // Must be asked before the descriptor is closed. A link count of 0 means that no name leads to
    // the file any more.
    const bool deleted = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0;
    kartolin::Status status;
    // The data is on the disk before the name points at it: a crash after the rename
    // leaves the new listing, never an empty one.
    if (!temporary_.empty() && !failed_ && fsync(fd) != 0) status = ErrnoError(Failure::Write, path_, errno);
    if (::close(fd) != 0 && status) status = ErrnoError(Failure::Write, path_, errno);
    if (status && deleted) status = FailureError(Failure::DeletedWhileWritten, path_, "", ENOENT, false);
    if (!status) failed_ = true;
    return status;
}

kartolin::Status OutputFile::Commit() {
    kartolin::Status status = Close();
    if (temporary_.empty()) return status;
    // Taken out of the object first, so that the destructor does not unlink the name again after
    // the rename.
    const std::string temporary = std::exchange(temporary_, {});
    if (!failed_ && rename(temporary.c_str(), target_.c_str()) != 0) {
        status = ErrnoError(Failure::Replace, path_, errno);
        failed_ = true;
    }
    if (failed_) unlink(temporary.c_str());
    return status;
}

InputStream::InputStream(int fd, std::string path, bool owned, bool waits)
    : fd_(fd), path_(std::move(path)), owned_(owned), waits_(waits) {}

InputStream::InputStream(InputStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), owned_(other.owned_), waits_(other.waits_) {}

InputStream& InputStream::operator=(InputStream&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0 && owned_) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        owned_ = other.owned_;
        waits_ = other.waits_;
    }
    return *this;
}

InputStream::~InputStream() {
    if (fd_ >= 0 && owned_) ::close(fd_);
}

// "-" is standard input, which is not owned and is polled, since it may be a pipe or a terminal.
// Of named paths, regular files and FIFOs are accepted; the type is taken from the open
// descriptor, so it describes the very file that will be read.
kartolin::Result<InputStream> InputStream::Open(const std::string& path) {
    if (path == "-") return InputStream(STDIN_FILENO, "-", false, true);
    // Without waiting for a writer: a FIFO is waited for in Read(), where Cancel is seen.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return ErrnoError(Failure::Open, path, errno);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return ErrnoError(Failure::Read, path, code);
    }
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        ::close(fd);
        return FailureError(Failure::NotFileOrPipe, path, "", S_ISDIR(st.st_mode) ? EISDIR : EINVAL, false);
    }
    return InputStream(fd, path, true, S_ISFIFO(st.st_mode));
}

// Returns 0 both at the end of the input and on cancel, so the caller has to look at the flag to
// tell them apart.
kartolin::Result<std::size_t> InputStream::Read(char* buffer, std::size_t size, const std::atomic<bool>& cancel) {
    for (;;) {
        if (cancel.load(std::memory_order_relaxed)) return std::size_t{0};
        if (waits_) {
            struct pollfd wait = {fd_, POLLIN, 0};
            // Reading a non-blocking FIFO that has no writer yet would return 0 and look like its
            // end; poll waits for data or a hang-up instead. The limit of 100 ms bounds how long a
            // cancel can go unseen here, as a timeout leads back to the check at the top.
            const int ready = poll(&wait, 1, 100);
            if (ready < 0 && errno != EINTR) return ErrnoError(Failure::Read, path_, errno);
            if (ready <= 0) continue;
        }
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        // EAGAIN can occur because Open sets O_NONBLOCK; the loop then polls again if the stream
        // waits.
        if (errno == EINTR || errno == EAGAIN) continue;
        return ErrnoError(Failure::Read, path_, errno);
    }
}

kartolin::Status MakeDirectories(const std::string& path, unsigned mode) {
    if (path.empty()) return {};
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash: "/a/b" creates "/a" and then "/a/b". At
        // the last part pos is npos and substr takes the whole path.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return ErrnoError(Failure::MakeDirectory, partial, errno);
    }
    struct stat st;
    // EEXIST is also what mkdir reports when a plain file has the name, so the final path is
    // checked to be a directory.
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FailureError(Failure::MakeDirectory, path, "", ENOTDIR, false);
    return {};
}

kartolin::Status RemoveFile(const std::string& path) {
    // A file that is already gone counts as removed.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return ErrnoError(Failure::Remove, path, errno);
    return {};
}

}  // namespace kartolin::platform
