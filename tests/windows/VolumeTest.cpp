// Volume labels and free space of Windows drives. `make test-windows` maps a drive letter
// to a folder whose label it sets (Wine keeps a drive's label in the file .windows-label
// at its root) and names both in KARTOLIN_TEST_LABELLED_DRIVE and KARTOLIN_TEST_LABEL;
// drive C: of a fresh Wine prefix has no label.
#include <gtest/gtest.h>

#include <string>

#include "output/Fields.h"
#include "platform/Disk.h"
#include "settings/Settings.h"
#include "tests/windows/WindowsFixture.h"
#include "lang/MessageTable.h"

using namespace kartolin;
using lang::Msg;

namespace {

struct Labelled {
    std::string drive = wintest::Env("KARTOLIN_TEST_LABELLED_DRIVE");  // "K:"
    std::string label = wintest::Env("KARTOLIN_TEST_LABEL");
};

std::string HeaderLabel(const std::string& path) {
    settings::Settings settings;
    settings.Path = path;
    lang::MessageTable messages;
    messages.at(Msg::NoVolumeLabel) = "(no label)";
    return output::VolumeLabel(settings, messages);
}

TEST(VolumeLabel, ALabelledDriveGivesItsLabelInDisplayCase) {
    const Labelled fixture;
    if (fixture.drive.empty()) GTEST_SKIP() << "no labelled drive mapped (run through make test-windows)";
    ASSERT_EQ(fixture.label, "WORK DISK");
    EXPECT_EQ(platform::VolumeLabel(fixture.drive + "\\"), "WORK DISK");
    EXPECT_EQ(platform::VolumeLabel(fixture.drive + "\\any\\folder\\below"), "WORK DISK");
    EXPECT_EQ(HeaderLabel(fixture.drive + "\\"), "Work disk");
}

TEST(VolumeLabel, NoLabelNoDriveLetterOrNoDriveGivesMessage119) {
    EXPECT_EQ(platform::VolumeLabel("C:\\"), "");
    EXPECT_EQ(HeaderLabel("C:\\windows"), "(no label)");
    EXPECT_EQ(HeaderLabel("\\\\server\\share\\dir"), "(no label)");
    EXPECT_EQ(HeaderLabel("relative\\dir"), "(no label)");
    EXPECT_EQ(HeaderLabel(""), "(no label)");
}

TEST(FreeSpace, ADriveReportsItsSizesAMissingOneNothing) {
    const auto space = platform::FreeSpace("C:\\windows");
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->totalBytes, 0u);
    EXPECT_LE(space->freeBytes, space->totalBytes);
    // A drive letter that nothing maps.
    EXPECT_FALSE(platform::FreeSpace("Q:\\").has_value());
    EXPECT_FALSE(platform::FreeSpace("").has_value());
}

}  // namespace
