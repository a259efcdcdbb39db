// Filter files move between Linux and Windows: the file the Linux build writes for the
// default settings (tests/settings/default.ktf, checked byte for byte there) loads here,
// this build writes the same bytes, and a file with LF line ends and UTF-8 text, as a
// Linux editor leaves it, loads too. make test-windows also hands a file written here to
// the Linux program (tests/windows/compare_listings.sh).
#include <gtest/gtest.h>

#include <string>

#include "platform/Files.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/TempTree.h"
#include "tests/windows/WindowsFixture.h"

using namespace kartolin;

namespace {

using namespace settingstest;

const std::string kLinuxDefault = KARTOLIN_SOURCE_DIR "/tests/settings/default.ktf";

class FilterFileExchange : public StorageFixture {};

TEST_F(FilterFileExchange, TheLinuxFileLoadsAndTheSameSettingsGiveTheSameBytes) {
    ASSERT_EQ(locale.decimalSeparator, ".");
    ASSERT_EQ(locale.dateSeparator, "/");
    settings = Changed(tree.root());
    ASSERT_TRUE(LoadFilterFile(kLinuxDefault));
    settings::Settings expected = Changed(tree.root());
    const settings::Settings defaults;
    for (const auto& [key, value] : Describe(defaults)) {
        if (!StoreOnly(key)) {
            EXPECT_EQ(Describe(settings)[key], key == "Path" ? "/" : value) << key;
        }
    }
    // What only the store holds stayed as it was.
    EXPECT_EQ(settings.TextViewer, expected.TextViewer);

    settings = settings::Settings{};
    settings.Path = "/";
    ASSERT_TRUE(SaveFilterFile(tree.Path("written.ktf")));
    EXPECT_EQ(testsupport::ReadFile(tree.Path("written.ktf")), testsupport::ReadFile(kLinuxDefault));
}

TEST_F(FilterFileExchange, AFileWithLfLineEndsAndUtf8TextLoads) {
    tree.File(
        "linux.ktf",
        std::string("[Kartolin 3.5]\nFilterName=*.txt,\xC3\xA9t\xC3\xA9*\nFormat=2\nPath=/home/user/M\xC3\xBCsik\n"
                    "Header=%p \xE2\x80\x94 %d\n"),
        0);
    ASSERT_TRUE(LoadFilterFile(tree.Path("linux.ktf")));
    EXPECT_EQ(settings.FilterName, "*.txt,\xC3\xA9t\xC3\xA9*");
    EXPECT_EQ(settings.Format, settings::kTreeStyle);
    EXPECT_EQ(settings.Path, "/home/user/M\xC3\xBCsik");
    EXPECT_EQ(settings.Header, "%p \xE2\x80\x94 %d");
}

// Writes a filter file for the Linux side of make test-windows when it names a folder.
TEST_F(FilterFileExchange, WritesAFileForTheLinuxProgram) {
    const std::string folder = wintest::Env("KARTOLIN_TEST_EXCHANGE_DIR");
    if (folder.empty()) GTEST_SKIP() << "KARTOLIN_TEST_EXCHANGE_DIR is not set (run through make test-windows)";
    settings.FilterName = "*.txt";
    settings.Format = settings::kTreeStyle;
    settings.FShow = {true, false, true, false, false};
    settings.Header = "Written on Windows \xE2\x80\x94 %p";
    settings.Path = "C:\\Windows";
    ASSERT_TRUE(SaveFilterFile(folder + "\\windows.ktf"));
    EXPECT_NE(testsupport::ReadFile(folder + "\\windows.ktf").find("Header=Written on Windows \xE2\x80\x94 %p\r\n"),
              std::string::npos);
}

}  // namespace
