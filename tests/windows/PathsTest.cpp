// Windows path rules: CanonicalPath with drive letters and UNC names, the disk's spelling
// in display case, MS-DOS names as path components; DisplayCase of names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Paths.h"
#include "text/FileRoutines.h"
#include "text/Names.h"
#include "tests/support/TempTree.h"
#include "tests/windows/WindowsFixture.h"

using namespace kartolin;

namespace {

using text::CanonicalPath;
using text::DisplayCase;

const int64_t kTime = testsupport::UtcSeconds(2023, 4, 1, 10, 0);

// Stops the build where the Windows rules are not in force, since each expectation below is
// written with backslashes.
static_assert(platform::kWindowsPaths && platform::kSeparator == '\\');

// Each text here lacks a complete start: a drive letter, colon and backslash, or two backslashes
// with both server and share. Forward slashes do not count as separators, so "c:/windows" is
// refused like a relative path. The result is the empty text, which callers can test for.
TEST(WindowsCanonicalPath, TextsThatNameNoPathGiveTheEmptyText) {
    for (const char* path : {"d:relative", "c:", "relative\\dir", "\\rooted\\without\\drive", "\\\\server",
                             "\\\\server\\", "\\\\", "c:/windows", "/tmp", ""}) {
        EXPECT_EQ(CanonicalPath(path), "") << path;
    }
}

// The server and share names here need not exist: the expected text follows from the letters
// typed. "SERVER" is all capitals and becomes "Server", "fileserver" gains a capital, and "Nas01"
// is mixed and stays. A closing backslash after the share is kept.
TEST(WindowsCanonicalPath, UncNamesAreWrittenInDisplayCaseWithoutALookup) {
    EXPECT_EQ(CanonicalPath("\\\\SERVER\\DATA"), "\\\\Server\\Data");
    EXPECT_EQ(CanonicalPath("\\\\fileserver\\Public\\"), "\\\\Fileserver\\Public\\");
    EXPECT_EQ(CanonicalPath("\\\\Nas01\\share"), "\\\\Nas01\\Share");
}

TEST(WindowsCanonicalPath, TheDriveRootStaysWithAnUpperCaseLetter) {
    EXPECT_EQ(CanonicalPath("c:\\"), "C:\\");
    // The root already ends in a backslash, so no second one may be added.
    EXPECT_EQ(text::AddBackslash("C:\\"), "C:\\");
}

class CanonicalTree : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Dir("Projects", kTime);
        tree.Dir("Projects/QUARTERLY REPORTS", kTime);
        tree.File("Projects/QUARTERLY REPORTS/SUMMARY.TXT", 10, kTime);
        tree.File("Projects/QUARTERLY REPORTS/notes.TXT", 10, kTime);
        tree.Dir("Projects/mixedCase", kTime);
        // The tree's own root, as the system spells it, is where every expectation starts.
        root = CanonicalPath(tree.root());
        // With an empty root the expectations would shrink to bare relative texts and fail for the
        // wrong reason, so the test stops here.
        ASSERT_FALSE(root.empty()) << tree.root();
    }
    testsupport::TempTree tree;
    std::string root;
};

TEST_F(CanonicalTree, EachComponentTakesTheDiskSpellingInDisplayCase) {
    const struct {
        std::string typed;
        std::string expected;
    } cases[] = {
        {"PROJECTS", "\\Projects"},
        {"projects\\quarterly reports", "\\Projects\\Quarterly reports"},
        {"projects\\quarterly reports\\summary.txt", "\\Projects\\Quarterly reports\\Summary.txt"},
        {"projects\\quarterly reports\\NOTES.TXT", "\\Projects\\Quarterly reports\\notes.TXT"},  // mixed case stays
        {"Projects\\MIXEDCASE", "\\Projects\\mixedCase"},
        {"Projects\\.\\mixedcase\\..\\quarterly*", "\\Projects\\Quarterly reports"},  // wildcard: the first match
        {"Projects\\mixedcase\\", "\\Projects\\mixedCase"},
        {"Projects\\\\mixedcase", "\\Projects"},  // an empty component ends the path
    };
    // Both sides start from the same directory: the typed path from the tree's raw root, the
    // expected one from its canonical form. Only the part after the root is under test.
    for (const auto& c : cases) {
        EXPECT_EQ(CanonicalPath(tree.root() + "\\" + c.typed), root + c.expected) << c.typed;
    }
    EXPECT_EQ(CanonicalPath(tree.root() + "\\Projects\\missing"), "");
    // The same missing name does no harm when ".." cancels it, so it must be dropped before the
    // disk is asked.
    EXPECT_EQ(CanonicalPath(tree.root() + "\\Projects\\missing\\..\\mixedCase"), root + "\\Projects\\mixedCase");
}

TEST_F(CanonicalTree, AnMsDosNameResolvesToTheLongName) {
    const std::string shortName = wintest::ShortNameOf(tree.Path("Projects/QUARTERLY REPORTS"));
    // Without a short name the typed path would end in a backslash and the test would prove
    // nothing about MS-DOS names.
    ASSERT_FALSE(shortName.empty()) << "the file system gave no MS-DOS name";
    EXPECT_NE(shortName, "QUARTERLY REPORTS");
    EXPECT_EQ(CanonicalPath(tree.root() + "\\Projects\\" + shortName), root + "\\Projects\\Quarterly reports");
}

TEST(WindowsDisplayCase, OneCaseBecomesACapitalAndSmallLettersMixedCaseStays) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"2007", "2007"},
        {"ABC", "Abc"},
        {"aBc", "aBc"},
        {"README.TXT", "Readme.txt"},
        {"autoexec.bat", "Autoexec.bat"},
        {"  PROGRA~1  ", "Progra~1"},
        {"\xC3\x89T\xC3\x89.DOC", "\xC3\x89t\xC3\xA9.doc"},  // ÉTÉ.DOC
        {"McDonald", "McDonald"},
    };
    // The blanks around "  PROGRA~1  " are cut, and digits have no case, so "2007" stays.
    for (const auto& c : cases) EXPECT_EQ(DisplayCase(c.name), c.expected) << c.name;
}

}  // namespace
