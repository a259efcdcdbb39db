// A file without a name for data too large to keep in memory: made in the directory for
// temporary files, written at its end and read anywhere, and gone when it is closed, also
// when the program ends without closing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Result.h"

namespace kartolin::platform {

class ScratchFile {
public:
    // In $TMPDIR (else /tmp) on Linux, in the user's temporary directory on Windows.
    static kartolin::Result<ScratchFile> Create();

    ScratchFile(ScratchFile&& other) noexcept
        : handle_(std::exchange(other.handle_, -1)), directory_(std::move(other.directory_)), size_(other.size_) {}
    ScratchFile& operator=(ScratchFile&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, -1);
            directory_ = std::move(other.directory_);
            size_ = other.size_;
        }
        return *this;
    }
    ~ScratchFile() { Close(); }

    // Appends `bytes`. After a failure the file's size() is what it was before: bytes of a
    // failed append are never read back.
    kartolin::Status Append(std::string_view bytes);
    // Reads up to `size` bytes at `offset` (below size()); the count read, which is short
    // only at the end.
    kartolin::Result<std::size_t> ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const;
    std::uint64_t size() const { return size_; }
    // Where the file lies, for messages.
    const std::string& directory() const { return directory_; }

private:
    ScratchFile(std::intptr_t handle, std::string directory) : handle_(handle), directory_(std::move(directory)) {}
    void Close();

    std::intptr_t handle_ = -1;  // a descriptor, or a Windows HANDLE
    std::string directory_;
    std::uint64_t size_ = 0;
};

}  // namespace kartolin::platform
