// Whole-file reads, atomic replacement, and output files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kartolin::platform {

// Reads a whole file; fails when it is missing, unreadable or larger than maxBytes.
kartolin::Result<std::string> ReadWholeFile(const std::string& path,
                                            std::size_t maxBytes = 64u << 20);

// Replaces `path` with `contents` atomically: a temporary file in the same directory,
// fsync, rename. On any failure the previous file is intact and the temporary removed.
kartolin::Status WriteFileAtomically(const std::string& path, std::string_view contents);

// A file opened for writing. Move-only; Close() reports the final error (a failed
// flush or close counts). Destroying an unclosed file closes it and drops the error.
class OutputFile {
public:
    // Creates or truncates `path`. With noFollow, a symlink at `path` is refused.
    static kartolin::Result<OutputFile> Create(const std::string& path, bool noFollow = false);
    // Standard output (not closed by Close()).
    static OutputFile StandardOutput();

    OutputFile(OutputFile&&) noexcept;
    OutputFile& operator=(OutputFile&&) noexcept;
    ~OutputFile();

    kartolin::Status Write(std::string_view bytes);
    kartolin::Status Close();
    const std::string& path() const { return path_; }

private:
    OutputFile(int fd, std::string path, bool owned);
    int fd_ = -1;
    std::string path_;
    bool owned_ = true;
};

// Creates the directory `path` and its parents with the given mode where missing.
kartolin::Status MakeDirectories(const std::string& path, unsigned mode = 0755);

// Removes a file; missing is not an error.
kartolin::Status RemoveFile(const std::string& path);

}  // namespace kartolin::platform
