// Fixture trees for tests: a temporary directory removed at the end, files and folders
// with fixed sizes and modification times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

// A new directory under $TMPDIR (or /tmp) named prefix-XXXXXX.
std::string MakeTempDirectory(std::string_view prefix);

// Seconds since 1970 UTC of a civil date and time (UTC), by the days-from-civil algorithm.
constexpr int64_t UtcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string Path(std::string_view relative) const;

    // Creates a file (and its parent folders) of `size` bytes (sparse when large) with the
    // given modification time.
    void File(std::string_view relative, uint64_t size, int64_t mtime);
    void File(std::string_view relative, std::string_view contents, int64_t mtime);
    void Dir(std::string_view relative, int64_t mtime);
    // Sets the modification time of an existing entry (does not follow symlinks).
    void Touch(std::string_view relative, int64_t mtime);

private:
    std::string root_;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Runs the built program with arguments (passed to /bin/sh, so quote them) and collects
// its standard output, standard error and exit status.
struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};
ProgramResult RunProgram(const std::string& shellArgs, const std::string& input = "");

}  // namespace testsupport
