/*
 * Decides where the program finds its own files and where it keeps the user's. Environment
 * variables come first, and fixed places are the fallback. ExecutablePath is the base for the
 * helper programs and the data directory; RunHelperProgram passes that path on in an environment
 * variable, and ExecutablePath in the started program takes it as its own. Relative values of the
 * XDG variables and TMPDIR are ignored.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/posix/Shared.h"

namespace kartolin::platform {

using posix::DirectoryOf;
using posix::ErrnoError;

namespace {

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return buffer.data();
        // ERANGE means that the buffer is too small and is worth another try; other errors, such
        // as a directory that was deleted, end in "/".
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
}

kartolin::Result<std::string> PrivateTempDirectory() {
    std::string dir;
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime[0] == '/' && IsDirectory(runtime)) {
        dir = runtime + "/kartolin";
    } else {
        std::string tmp = Env("TMPDIR");
        if (tmp.empty() || tmp[0] != '/') tmp = "/tmp";
        dir = tmp + "/kartolin-" + std::to_string(getuid());
    }
    // The directory may remain from an earlier run, so EEXIST is accepted and the checks below
    // decide whether it can be used.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return ErrnoError(Failure::Create, dir, errno);
    struct stat st;
    // lstat shows a symlink as itself. In a shared /tmp another user may have taken the name
    // first, so a link, another type of file or a foreign owner is refused before the mode is
    // touched.
    if (lstat(dir.c_str(), &st) != 0) return ErrnoError(Failure::Use, dir, errno);
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return FailureError(Failure::NotPrivate, dir, "", EPERM, false);
    if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) return ErrnoError(Failure::Protect, dir, errno);
    return dir;
}

namespace {

// Set by a launcher for the program it starts instead of itself.
constexpr const char* kLauncherVariable = "KARTOLIN_LAUNCHER";

}  // namespace

std::string ExecutablePath() {
    // Found once: the program's file does not change while it runs. A launcher's path is
    // taken out of the environment, so that the programs the windows start (a viewer, a
    // browser) are not told of it.
    static const std::string self = [] {
        const std::string launcher = Env(kLauncherVariable);
        unsetenv(kLauncherVariable);
        if (!launcher.empty() && launcher[0] == '/') return launcher;
        std::vector<char> buffer(4096);
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
        // readlink adds no final zero, so the length comes from n. Without a readable /proc the
        // path is empty.
        return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
    }();
    return self;
}

std::string HelperProgramPath(std::string_view name) {
    const std::string exeDir = DirectoryOf(ExecutablePath());
    const std::string installed = exeDir + "/../libexec/kartolin/" + std::string(name);
    // A program in /usr/bin looks in /usr/bin/../libexec/kartolin first. The path next to the
    // program is returned unchecked, so a missing helper shows up when it is started.
    if (access(installed.c_str(), X_OK) == 0) return installed;
    return exeDir + "/" + std::string(name);
}

// Returns only on failure, because a successful execv replaces this process.
kartolin::Error RunHelperProgram(const std::string& program, std::span<char* const> argv) {
    // The helper is told who started it, so that it finds the data files and names the
    // launcher in the Send To entry.
    const std::string self = ExecutablePath();
    setenv(kLauncherVariable, self.c_str(), 1);
    std::vector<char*> args(argv.begin(), argv.end());
    std::string name = program;
    // With no arguments given, the program's path serves as argv[0]; the copy is there because
    // execv wants writable pointers. The list has to end with a null pointer.
    if (args.empty()) args.push_back(name.data());
    args.push_back(nullptr);
    execv(program.c_str(), args.data());
    // Saved before unsetenv, which may change errno. The variable is removed again so that
    // programs started later do not inherit it.
    const int code = errno;
    unsetenv(kLauncherVariable);
    return ErrnoError(Failure::Start, program, code);
}

std::string DataDirectory() {
    const std::string fromEnv = Env("KARTOLIN_DATA_DIR");
    if (!fromEnv.empty()) return fromEnv;
    const std::string exeDir = DirectoryOf(ExecutablePath());
    const std::string installed = exeDir + "/../share/kartolin";
    if (IsDirectory(installed)) return installed;
    return exeDir + "/resources";
}

std::string HomeDirectory() {
    const std::string home = Env("HOME");
    if (!home.empty()) return home;
    // The entry lies in storage that later lookups reuse, so the directory is copied out at once.
    if (const struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::string SettingsStorePath(std::string_view application) {
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = HomeDirectory() + "/.config";
    return config + "/kartolin/" + std::string(application) + ".ini";
}

// Follows symlinks, and compares the owner with the effective user, which is the one that file
// access goes by.
bool IsOwnDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// Walks the whole password database from its start. The scan position is shared by the process, so
// two of these walks must not overlap. Accounts with the same home yield it once, in the order of
// first appearance.
std::vector<std::string> UserHomeDirectories() {
    std::vector<std::string> homes;
    setpwent();
    while (const struct passwd* pw = getpwent()) {
        if (!pw->pw_dir || pw->pw_dir[0] != '/') continue;
        std::string home = pw->pw_dir;
        if (std::find(homes.begin(), homes.end(), home) == homes.end()) homes.push_back(std::move(home));
    }
    endpwent();
    return homes;
}

std::string DataHome() {
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty() || data[0] != '/') data = HomeDirectory() + "/.local/share";
    return data;
}

}  // namespace kartolin::platform
