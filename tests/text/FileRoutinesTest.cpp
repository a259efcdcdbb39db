#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "text/FileRoutines.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

namespace fs = std::filesystem;
using namespace kartolin::text;

TEST(FileRoutines, StripNullAndFileExtension) {
    EXPECT_EQ(StripNull("  name  "), "name");
    EXPECT_EQ(StripNull(std::string(" a b \0 junk", 11)), "a b");
    EXPECT_EQ(StripNull(std::string("\0abc", 4)), "");
    EXPECT_EQ(StripNull("   "), "");
    EXPECT_EQ(StripNull("\tkeep\t"), "\tkeep\t");  // only blanks are trimmed

    EXPECT_EQ(FileExtension("report.final.TXT"), "TXT");
    EXPECT_EQ(FileExtension("Makefile"), "Makefile");  // no dot: the whole name
    EXPECT_EQ(FileExtension("name."), "");
    EXPECT_EQ(FileExtension(".bashrc"), "bashrc");
    EXPECT_EQ(FileExtension(std::string(" a.b \0.junk", 11)), "b");
}

TEST(FileRoutines, SeparatorOperations) {
    EXPECT_EQ(AddBackslash(""), "/");
    EXPECT_EQ(AddBackslash("/"), "/");
    EXPECT_EQ(AddBackslash("/home"), "/home/");
    EXPECT_EQ(AddBackslash("/home/"), "/home/");
    EXPECT_EQ(AddBackslash("dir\\"), "dir\\/");  // a backslash is an ordinary character here

    struct Case {
        const char* path;
        const char* name;
        const char* parent;
    };
    const Case cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b"}, {"/c", "c", ""}, {"c", "c", ""}, {"/a/b/", "", "/a/b"}, {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(ParentPath(c.path), c.parent) << c.path;
    }
}

TEST(FileRoutines, ReplaceAllNeverRescansReplacements) {
    EXPECT_EQ(ReplaceAll("%p - %p", "%p", "/data"), "/data - /data");
    // A replacement that holds the code itself is inserted once, not expanded again.
    EXPECT_EQ(ReplaceAll("%p", "%p", "a%pb"), "a%pb");
    EXPECT_EQ(ReplaceAll("%d %t", "%d", "%t"), "%t %t");
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("abc", "x", "y"), "abc");
    EXPECT_EQ(ReplaceAll("ABC", "b", "x"), "ABC");  // case-sensitive
    EXPECT_EQ(ReplaceAll("abc", "", "y"), "abc");   // nothing to look for
    EXPECT_EQ(ReplaceAll("a-b-c", "-", ""), "abc");
}

TEST(FileRoutines, NumbersAndRepetition) {
    EXPECT_EQ(LastInStr("a, b, c, ", ","), 8u);
    EXPECT_EQ(LastInStr("abcabc", "abc"), 4u);
    EXPECT_EQ(LastInStr("abc", "x"), 0u);
    EXPECT_EQ(LastInStr("abc", ""), 0u);

    // Tab cycling of the options dialog: PositiveMod(n - 1 ± 1, 5) + 1.
    EXPECT_EQ(PositiveMod(1 - 1 - 1, 5) + 1, 5);
    EXPECT_EQ(PositiveMod(5 - 1 + 1, 5) + 1, 1);
    EXPECT_EQ(PositiveMod(-5, 5), 0);
    EXPECT_EQ(PositiveMod(-6, 5), 4);
    EXPECT_EQ(PositiveMod(7, 5), 2);
    EXPECT_EQ(PositiveMod(7, 0), 0);  // no modulus: defined instead of a division by zero

    EXPECT_EQ(RepeatText(3, "&nbsp;"), "&nbsp;&nbsp;&nbsp;");
    EXPECT_EQ(RepeatText(0, "x"), "");
    EXPECT_EQ(RepeatText(-2, "x"), "");
    EXPECT_EQ(Clamp(12, 0, 10), 10);
}

TEST(FileRoutines, RoundToStep) {
    struct Case {
        double value;
        double step;
        int mode;
        float rounded;
    };
    const Case cases[] = {
        {0.123, 0.01, 1, 0.13f}, {0.123, 0.01, 2, 0.12f},
        {0.123, 0.01, 0, 0.12f}, {0.123, 0.01, 9, 0.12f},  // any other mode rounds down
        {0.12, 0.01, 1, 0.12f},                            // a multiple stays
        {0.125, 0.01, 2, 0.13f},                           // halves go up
        {4.2, 1, 1, 5.0f},       {4.0, 1, 1, 4.0f},
        {4.000001, 1, 1, 4.0f},                              // within the addend's gap: not raised
        {4.7, 1, 2, 5.0f},       {-0.123, 0.01, 0, -0.13f},  // Int goes down, also below zero
        {3.0, 0, 1, 3.0f},                                   // no step: unchanged
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(static_cast<float>(RoundToStep(c.value, c.step, c.mode)), c.rounded)
            << c.value << " step " << c.step << " mode " << c.mode;
    }
}

class FileExistsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int64_t t = testsupport::UtcSeconds(2007, 4, 9);
        tree_.File("hidden/.x", "x", t);
        tree_.Dir("dirs/sub", t);
        tree_.File("dirs/.hidden.txt", "x", t);
        tree_.File("mixed/a.txt", "x", t);
        tree_.File("mixed/.b.txt", "x", t);
        tree_.Dir("mixed/folder.txt", t);
        tree_.File("readonly/r.txt", "x", t);
        fs::permissions(tree_.Path("readonly/r.txt"), fs::perms::owner_read, fs::perm_options::replace);
        tree_.Dir("links", t);
        fs::create_symlink("../mixed/a.txt", tree_.Path("links/good"));
        tree_.Dir("dangling", t);
        fs::create_symlink("nowhere", tree_.Path("dangling/link"));
    }
    bool Exists(std::string_view relative) const { return FileExists(tree_.Path(relative)); }

    testsupport::TempTree tree_;
};

TEST_F(FileExistsTest, OnlyVisibleFilesCount) {
    struct Case {
        const char* path;
        bool exists;
    };
    const Case cases[] = {
        {"mixed/a.txt", true},       {"mixed/A.TXT", false},  // names are case-sensitive
        {"mixed/*.txt", true},       {"mixed/?.txt", true},    {"mixed/*.TXT", false},
        {"mixed/*.doc", false},      {"mixed/.b.txt", false},                      // hidden
        {"mixed/folder.txt", false},                                               // a directory
        {"mixed/", false},                                                         // no name
        {"hidden/.x", false},        {"hidden/*", false},                          // the only match is hidden
        {"hidden/.*", false},        {"dirs/sub", false},      {"dirs/*", false},  // a directory and a hidden file
        {"readonly/r.txt", true},                                                  // read-only files exist all the same
        {"links/good", true},                                                      // a link counts as its target
        {"links/*", true},           {"dangling/link", false},                     // a dangling link is a system entry
        {"dangling/*", false},       {"missing/a.txt", false}, {"missing/*", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Exists(c.path), c.exists) << c.path;
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
