// Directory enumeration. On POSIX: openat/readdir plus one fstatat per entry relative to
// the directory's descriptor; "." and ".." are never returned; entries come in the order
// the file system delivers them. Symbolic links are reported with their target's type,
// size and time (isSymlink set); a dangling link is reported as a "system" entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kartolin::platform {

// What a file is, whatever path reaches it: device and inode on POSIX, volume serial
// number and file ID on Windows.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t file = 0;
    bool known = false;
    bool operator==(const FileIdentity&) const = default;
};

struct DirEntry {
    std::string name;         // long name as the file system spells it (raw bytes)
    std::string shortName;    // MS-DOS name where the file system has one, else empty
    uint32_t attributes = 0;  // kAttr* bits
    uint64_t size = 0;        // 0 for directories
    int64_t mtime = 0;        // last-write time, seconds since 1970-01-01 UTC
    bool isSymlink = false;
    FileIdentity identity;  // of what the entry is (after a link); POSIX only, else unknown
};

// An open directory kept for opening its subdirectories from it. Move-only; closes when
// destroyed. Empty where the platform opens by path.
class DirectoryHandle {
public:
    DirectoryHandle() = default;
    DirectoryHandle(DirectoryHandle&& other) noexcept;
    DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
    ~DirectoryHandle();
    bool empty() const { return fd_ < 0; }

private:
    friend class DirectoryReader;
    explicit DirectoryHandle(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Reads one directory. Move-only; closes the directory when destroyed.
class DirectoryReader {
public:
    // Opens `path` for enumeration. Fails when the directory cannot be read.
    static kartolin::Result<DirectoryReader> Open(const std::string& path);

    // Opens the subdirectory `name` of `parent` (at `path`, for messages) for a walk that
    // no link can lead astray: relative to the parent's handle, never through a symbolic
    // link, and only when it is still what the parent's enumeration saw (`listed`, when
    // known). An empty handle opens `path` with the same checks. Fails when the directory
    // cannot be read or has been replaced meanwhile.
    static kartolin::Result<DirectoryReader> OpenChild(const DirectoryHandle& parent, std::string_view name,
                                                       const std::string& path, const FileIdentity& listed);

    DirectoryReader(DirectoryReader&&) noexcept;
    DirectoryReader& operator=(DirectoryReader&&) noexcept;
    ~DirectoryReader();

    // Fills `entry` with the next entry; false at the end (or on a read error, which
    // then shows in error()). Entries whose stat fails between readdir and fstatat
    // (deleted meanwhile) are skipped.
    bool Next(DirEntry& entry);

    // The read error that ended the enumeration early, if any.
    const std::optional<kartolin::Error>& error() const;

    // What the opened directory is (unknown where the platform cannot tell).
    const FileIdentity& identity() const;

    // Ends the enumeration and keeps the directory open for OpenChild; the reader reads
    // nothing more. Empty when the platform opens by path or the handle cannot be kept.
    DirectoryHandle Keep();

    struct Impl;

private:
    explicit DirectoryReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Looks up one path (following symlinks) with the same attribute mapping.
kartolin::Result<DirEntry> StatPath(const std::string& path);

// How many files and directories the process may hold open at once.
std::size_t OpenHandleLimit();

// The processors this process may run on (its affinity: fewer than the machine has under
// taskset or a container's CPU set); at least 1.
std::size_t AvailableCores();

enum class PathKind { Missing, Directory, File, Other };
PathKind KindOf(const std::string& path);  // follows symlinks

// True when both paths name the same existing file (after symlinks): same device and
// inode, or on Windows the same volume and file index.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace kartolin::platform
