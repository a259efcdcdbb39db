/*
 * Builds throwaway directory trees with controlled times, and runs the built program through the
 * shell with its streams redirected to files. TempTree resolves names below its root with Path,
 * creates the entry, and sets its time last through SetTime, since writing would move it. Creating
 * an entry also updates the modification time of its parent, so a folder whose time matters needs
 * Dir or Touch after its contents are in place. Failures while building throw; cleanup ignores
 * errors.
 */
#include "tests/support/TempTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

std::string MakeTempDirectory(std::string_view prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + std::string(prefix) + "-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a zero byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    return buffer.data();
}

TempTree::TempTree() : root_(MakeTempDirectory("kartolin-tree")) {}

TempTree::~TempTree() {
    std::error_code ignored;
    // Make everything writable again so that removal cannot fail on fixtures without rights.
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory follows links, so the symlink test keeps the walk from changing rights on a
        // link's target. The rights are added before the iterator advances into the directory.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The iterator visits only what lies below the root, not the root itself.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

std::string TempTree::Path(std::string_view relative) const {
    if (relative.empty()) return root_;
    return root_ + "/" + std::string(relative);
}

static void SetTime(const std::string& path, int64_t mtime) {
    struct timespec times[2];
    times[0].tv_sec = mtime;
    times[0].tv_nsec = 0;
    times[1].tv_sec = mtime;
    times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("utimensat failed on " + path);
}

void TempTree::File(std::string_view relative, uint64_t size, int64_t mtime) {
    const std::string path = Path(relative);
    fs::create_directories(fs::path(path).parent_path());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    // O_TRUNC already left the file empty, so size 0 needs no call; a larger size extends it with
    // zeros without writing data.
    if (size > 0 && ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        throw std::runtime_error("cannot size " + path);
    }
    close(fd);
    SetTime(path, mtime);
}

void TempTree::File(std::string_view relative, std::string_view contents, int64_t mtime) {
    const std::string path = Path(relative);
    fs::create_directories(fs::path(path).parent_path());
    {
        // The inner block closes the stream, flushing its buffer, before SetTime; a later flush
        // would replace the requested time.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        if (!out) throw std::runtime_error("cannot write " + path);
    }
    SetTime(path, mtime);
}

void TempTree::Dir(std::string_view relative, int64_t mtime) {
    const std::string path = Path(relative);
    fs::create_directories(path);
    SetTime(path, mtime);
}

void TempTree::Touch(std::string_view relative, int64_t mtime) { SetTime(Path(relative), mtime); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramResult RunProgram(const std::string& shellArgs, const std::string& input) {
    const std::string dir = MakeTempDirectory("kartolin-run");
    const std::string inPath = dir + "/in", outPath = dir + "/out", errPath = dir + "/err";
    {
        // Closed at the end of the block, so the program finds the complete input.
        std::ofstream in(inPath, std::ios::binary);
        in << input;
    }
    const std::string command = std::string("'") + KARTOLIN_BINARY + "' " + shellArgs + " <'" + inPath + "' >'" +
                                outPath + "' 2>'" + errPath + "'";
    ProgramResult result;
    int raw = std::system(command.c_str());
    // A death by signal becomes 128 plus its number, the shell's own convention: signal 9 gives
    // 137.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return result;
}

}  // namespace testsupport
