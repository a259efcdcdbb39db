// Directory enumeration. On POSIX: openat/readdir plus one fstatat per entry relative to
// the directory's descriptor; "." and ".." are never returned; entries come in the order
// the file system delivers them. Symbolic links are reported with their target's type,
// size and time (isSymlink set); a dangling link is reported as a "system" entry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kartolin::platform {

struct DirEntry {
    std::string name;       // long name as the file system spells it (raw bytes)
    std::string shortName;  // MS-DOS name where the file system has one, else empty
    uint32_t attributes = 0;  // kAttr* bits
    uint64_t size = 0;        // 0 for directories
    int64_t mtime = 0;        // last-write time, seconds since 1970-01-01 UTC
    bool isSymlink = false;
};

// Reads one directory. Move-only; closes the directory when destroyed.
class DirectoryReader {
public:
    // Opens `path` for enumeration. Fails when the directory cannot be read.
    static kartolin::Result<DirectoryReader> Open(const std::string& path);

    DirectoryReader(DirectoryReader&&) noexcept;
    DirectoryReader& operator=(DirectoryReader&&) noexcept;
    ~DirectoryReader();

    // Fills `entry` with the next entry; false at the end (or on a read error, which
    // then shows in error()). Entries whose stat fails between readdir and fstatat
    // (deleted meanwhile) are skipped.
    bool Next(DirEntry& entry);

    // The read error that ended the enumeration early, if any.
    const std::optional<kartolin::Error>& error() const;

    struct Impl;

private:
    explicit DirectoryReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Looks up one path (following symlinks) with the same attribute mapping.
kartolin::Result<DirEntry> StatPath(const std::string& path);

enum class PathKind { Missing, Directory, File, Other };
PathKind KindOf(const std::string& path);  // follows symlinks

}  // namespace kartolin::platform
