// A save of the settings store or of a filter file that fails part-way (the file system
// takes no more bytes) or at once (the folder is read-only for the user) is reported and
// leaves the previous file exactly as it was, with no temporary file beside it. Each case
// runs in a child process: the size limit and the dropped privileges stay there.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Locale.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"
#include "tests/support/TempTree.h"  // ReadFile
#include "tests/support/TestLocale.h"

using namespace kartolin;

namespace {

namespace fs = std::filesystem;

enum class Target { kStore, kFilterFile };
enum class Failure { kDiskFull, kReadOnlyFolder };

struct Case {
    const char* name;
    Target target;
    Failure failure;
};

using testsupport::CLocale;

// Saves `settings` to the store file or the filter file `path`.
kartolin::Status Save(Target target, const std::string& path, settings::Settings& settings) {
    settings::RunState run;
    settings::SettingsStore store(target == Target::kStore ? path : path + ".unused-store");
    if (target == Target::kFilterFile) {
        run.FilterFileMode = true;
        run.FilterFilePath = path;
    }
    return settings::SettingsStorage(settings, run, store, {}, CLocale()).SaveAllSettings();
}

// The body's exit status in a child process, as the user "nobody" when asked and root.
int InChild(bool unprivileged, const std::string& folder, const std::function<int()>& body) {
    const struct passwd* nobody = unprivileged && geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (nobody && chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return 100;
    const pid_t child = fork();
    if (child < 0) return 101;
    if (child == 0) {
        if (nobody && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(102);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

class FailedSave : public ::testing::TestWithParam<Case> {};

TEST_P(FailedSave, IsReportedAndKeepsThePreviousFile) {
    const Case& c = GetParam();
    // Under /tmp, which "nobody" can reach (the test's own temporary folder is private).
    char pattern[] = "/tmp/kartolin-save-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string path = folder + (c.target == Target::kStore ? "/Kartolin 3.0.ini" : "/listing.ktf");

    const int result = InChild(c.failure == Failure::kReadOnlyFolder, folder, [&] {
        settings::Settings settings;
        settings.Path = "/";
        settings.FilterName = "*.before";
        if (!Save(c.target, path, settings)) return 1;
        const std::string before = testsupport::ReadFile(path);
        if (before.find("*.before") == std::string::npos) return 2;

        if (c.failure == Failure::kDiskFull) {
            // Every write past 64 bytes fails with EFBIG, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64, 64};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        } else if (chmod(folder.c_str(), 0555) != 0) {
            return 3;
        }
        settings.FilterName = "*.after";
        const kartolin::Status status = Save(c.target, path, settings);
        if (status) return 4;                          // a failed save reported as success
        if (status.error().message.empty()) return 5;  // no reason given
        if (testsupport::ReadFile(path) != before) return 6;
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
        if (entries != 1) return 7;  // a temporary file left behind
        return 0;
    });
    chmod(folder.c_str(), 0755);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    EXPECT_EQ(result, 0) << c.name
                         << ": 1 first save failed, 2 first save incomplete, 3 setup, 4 failure reported as "
                            "success, 5 no message, 6 previous file changed, 7 temporary file left";
}

INSTANTIATE_TEST_SUITE_P(StoreAndFilterFile, FailedSave,
                         ::testing::Values(Case{"store, disk full", Target::kStore, Failure::kDiskFull},
                                           Case{"filter file, disk full", Target::kFilterFile, Failure::kDiskFull},
                                           Case{"store, read-only folder", Target::kStore, Failure::kReadOnlyFolder},
                                           Case{"filter file, read-only folder", Target::kFilterFile,
                                                Failure::kReadOnlyFolder}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
