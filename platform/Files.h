// Whole-file reads, atomic replacement, and output files.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kartolin::platform {

// Reads a whole file; fails when it is missing, unreadable or larger than maxBytes.
kartolin::Result<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = 64u << 20);

// Replaces `path` with `contents` atomically: a temporary file in the same directory,
// fsync, rename. On any failure the previous file is intact and the temporary removed.
kartolin::Status WriteFileAtomically(const std::string& path, std::string_view contents);

// A file opened for writing. Move-only; Close() reports the final error (a failed
// flush or close counts). Destroying an unclosed file closes it and drops the error.
class OutputFile {
public:
    // Creates or truncates `path`. With noFollow, a symlink at `path` is refused.
    static kartolin::Result<OutputFile> Create(const std::string& path, bool noFollow = false);
    // A listing's output that replaces `path` only when its run says so. A regular file (or
    // none yet) is written to a temporary file beside it, which Commit() renames into
    // place with the old file's mode (a new one gets what the umask gives); a symlink is
    // written through to its target. Discard(), a failed write or no Commit() leaves the
    // old file untouched.
    // A device, pipe or socket is written directly, and a name of an open descriptor
    // (NamedDescriptor) writes to that descriptor.
    static kartolin::Result<OutputFile> Replace(const std::string& path);
    // Standard output (not closed by Close()).
    static OutputFile StandardOutput();

    OutputFile(OutputFile&&) noexcept;
    OutputFile& operator=(OutputFile&&) noexcept;
    ~OutputFile();

    kartolin::Status Write(std::string_view bytes);
    // Flushes and closes; the written file of Replace() waits for Commit().
    kartolin::Status Close();
    // Closes, and puts the file of Replace() in place, unless a write failed.
    kartolin::Status Commit();
    // Closes without keeping anything: a file of Replace() is removed, the old one stays.
    void Discard();
    const std::string& path() const { return path_; }

private:
    OutputFile(int fd, std::string path, bool owned);
    int fd_ = -1;
    std::string path_;
    bool owned_ = true;
    std::string temporary_;  // Replace(): the file written, renamed to target_ by Close()
    std::string target_;
    bool failed_ = false;  // a write failed: Close() keeps the old file
};

// The descriptor that an output name stands for: /dev/stdout 1, /dev/stderr 2, and
// /dev/fd/N and /proc/self/fd/N N; nothing for any other name (and on Windows).
std::optional<int> NamedDescriptor(std::string_view path);

// A file read from start to end as it comes: a regular file, a pipe or FIFO, or standard
// input ("-"). Devices, directories and sockets are refused (Failure::NotFileOrPipe): a
// list file of /dev/zero would never end.
class InputStream {
public:
    static kartolin::Result<InputStream> Open(const std::string& path);

    InputStream(InputStream&&) noexcept;
    InputStream& operator=(InputStream&&) noexcept;
    ~InputStream();

    // Up to `size` bytes; 0 at the end, or when `cancel` is set while it waits for a pipe
    // (it looks at `cancel` at least every 100 ms).
    kartolin::Result<std::size_t> Read(char* buffer, std::size_t size, const std::atomic<bool>& cancel);
    const std::string& path() const { return path_; }

private:
    InputStream(int fd, std::string path, bool owned, bool waits);
    int fd_ = -1;
    std::string path_;
    bool owned_ = true;
    bool waits_ = false;  // a pipe or terminal: wait in steps for data
};

// Creates the directory `path` and its parents with the given mode where missing.
kartolin::Status MakeDirectories(const std::string& path, unsigned mode = 0755);

// Removes a file; missing is not an error.
kartolin::Status RemoveFile(const std::string& path);

}  // namespace kartolin::platform
