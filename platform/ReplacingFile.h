// An output file that takes the place of its target only once it is complete, for
// outputs that are written as a whole and must not leave half a file behind (the PDF).
//
// The bytes go to a temporary file beside the target, and Commit renames it into place,
// so a failed or cancelled output leaves an earlier file as it was. A symlink is written
// through: the file at the end of the link chain is replaced and the link stays. A new
// file gets the mode the umask gives, a replaced one keeps its mode. A target that is no
// regular file (a device, a pipe) is written directly, and "-" is standard output.
#pragma once

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kartolin::platform {

class ReplacingFile {
public:
    static kartolin::Result<ReplacingFile> Create(const std::string& path);

    ReplacingFile(ReplacingFile&&) noexcept;
    ReplacingFile& operator=(ReplacingFile&&) noexcept;
    ~ReplacingFile();  // without Commit: Discard

    kartolin::Status Write(std::string_view bytes);
    // Flushes, syncs and renames into place; the first error of the whole output.
    kartolin::Status Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    const std::string& path() const { return path_; }

private:
    ReplacingFile(int fd, std::string path, std::string target, std::string temp, bool owned);
    void Release();

    int fd_ = -1;
    std::string path_;    // as the user named it, for messages
    std::string target_;  // the file renamed onto (the end of the link chain)
    std::string temp_;    // empty when written directly
    bool owned_ = true;
};

}  // namespace kartolin::platform
