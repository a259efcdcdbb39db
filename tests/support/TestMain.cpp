// The main() of every test program: the tests run with HOME and the XDG folders in a
// fresh temporary directory, TZ=UTC and LC_ALL=C.UTF-8, so that nothing touches the real
// home directory and results do not depend on the machine.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "tests/support/TempTree.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string base = testsupport::MakeTempDirectory("kartolin-test-home");
    for (const char* sub : {"home", "config", "data", "cache", "runtime", "tmp"}) {
        fs::create_directories(fs::path(base) / sub);
    }
    fs::permissions(fs::path(base) / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (base + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
    setenv("TMPDIR", (base + "/tmp").c_str(), 1);
    setenv("KARTOLIN_DATA_DIR", KARTOLIN_SOURCE_DIR "/resources", 1);
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    tzset();
    std::setlocale(LC_ALL, "");

    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    fs::remove_all(base, ignored);
    return result;
}
