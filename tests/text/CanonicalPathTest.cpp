#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "text/Names.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

namespace fs = std::filesystem;
using text::CanonicalPath;
using text::OnDiskName;

// Works in a directory for the length of a test, then returns.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& path) : previous_(fs::current_path()) { fs::current_path(path); }
    ~ScopedWorkingDirectory() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }

private:
    fs::path previous_;
};

class CanonicalPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int64_t t = testsupport::UtcSeconds(2007, 4, 9, 8, 0);
        tree_.Dir("Alpha/Beta", t);
        tree_.File("Alpha/Beta/file.txt", "x", t);
        tree_.File("Gamma/README", "x", t);
        tree_.File("Gamma/readme", "x", t);
        tree_.File("Gamma/Notes.txt", "x", t);
        tree_.File("Gamma/a?b", "x", t);  // a name that looks like a wildcard
        tree_.File("Gamma/axb", "x", t);
        fs::create_directory_symlink("Alpha", tree_.Path("Link"));
    }
    std::string Root(std::string_view relative = "") const { return tree_.root() + std::string(relative); }

    testsupport::TempTree tree_;
};

TEST_F(CanonicalPathTest, AbsolutePaths) {
    struct Case {
        const char* path;       // below the fixture's root
        const char* canonical;  // below the fixture's root; nullptr: cannot be resolved
    };
    const Case cases[] = {
        {"/Alpha/Beta", "/Alpha/Beta"},
        {"/Alpha/Beta/file.txt", "/Alpha/Beta/file.txt"},  // a file passes too
        {"/alpha/BETA/FILE.TXT", "/Alpha/Beta/file.txt"},  // the spelling on disk
        {"/Alpha/Beta/../Beta/./file.txt", "/Alpha/Beta/file.txt"},
        {"/Alpha/Beta/..", "/Alpha"},
        {"/Al*/B?ta", "/Alpha/Beta"},  // wildcards: the match on disk
        {"/Alpha/Beta/*.TXT", "/Alpha/Beta/file.txt"},
        {"/Alpha/", "/Alpha"},  // trailing separator dropped
        {"/Alpha/Beta/file.txt/", "/Alpha/Beta/file.txt"},
        {"//Alpha//Beta", "/Alpha/Beta"},  // empty components skipped
        {"/Alpha/Nope", nullptr},
        {"/Nope/Beta", nullptr},
        {"/Alpha/Beta/file.txt/more", nullptr},  // a file has no components
        {"/Alpha/X*", nullptr},
        {"/Nope/../Alpha", "/Alpha"},        // ".." is resolved on the text
        {"/Gamma/README", "/Gamma/README"},  // exact names win
        {"/Gamma/readme", "/Gamma/readme"},
        {"/Gamma/ReadMe", "/Gamma/README"},  // several in other case: first by name
        {"/Gamma/notes.TXT", "/Gamma/Notes.txt"},
        {"/Gamma/a?b", "/Gamma/a?b"},      // the literal name before a wildcard match
        {"/Gamma/A?B", "/Gamma/a?b"},      // same but case: before axb as a wildcard
        {"/Gamma/*", "/Gamma/Notes.txt"},  // several wildcard matches: first by name
        {"/Gamma/r*", "/Gamma/README"},
        {"/Link/Beta", "/Link/Beta"},  // symbolic links are not replaced
        {"/Link/..", ""},              // the fixture's root itself
    };
    for (const auto& c : cases) {
        const std::string expected = c.canonical ? Root(c.canonical) : std::string();
        EXPECT_EQ(CanonicalPath(Root(c.path)), expected) << c.path;
    }
}

TEST_F(CanonicalPathTest, TheRoot) {
    for (const char* path : {"/", "//", "/.", "/..", "/../..", "/./"}) {
        EXPECT_EQ(CanonicalPath(path), "/") << path;
    }
    EXPECT_EQ(CanonicalPath("/../" + Root("/alpha").substr(1)), Root("/Alpha"));
}

TEST_F(CanonicalPathTest, RelativePathsStartAtTheWorkingDirectory) {
    const ScopedWorkingDirectory inAlpha(Root("/Alpha"));
    // The working directory as the system reports it (links resolved).
    const std::string here = fs::current_path().string();
    const std::string parent = here.substr(0, here.rfind('/'));
    EXPECT_EQ(CanonicalPath("Beta/file.txt"), here + "/Beta/file.txt");
    EXPECT_EQ(CanonicalPath("beta"), here + "/Beta");
    EXPECT_EQ(CanonicalPath("."), here);
    EXPECT_EQ(CanonicalPath("./Beta/"), here + "/Beta");
    EXPECT_EQ(CanonicalPath(".."), parent);
    EXPECT_EQ(CanonicalPath("../gamma/NOTES.TXT"), parent + "/Gamma/Notes.txt");
    EXPECT_EQ(CanonicalPath("Nope"), "");
}

TEST_F(CanonicalPathTest, MalformedInput) {
    EXPECT_EQ(CanonicalPath(""), "");
    EXPECT_EQ(CanonicalPath(Root("/Alpha") + std::string("\0/Beta", 6)), "");
}

TEST_F(CanonicalPathTest, OnDiskNameOfOneComponent) {
    EXPECT_EQ(OnDiskName(Root("/Gamma/NOTES.txt")), "Notes.txt");
    EXPECT_EQ(OnDiskName(Root("/Gamma/Notes.txt")), "Notes.txt");
    EXPECT_EQ(OnDiskName(Root("/Gamma/a*")), "a?b");
    EXPECT_EQ(OnDiskName(Root("/Gamma/missing")), "");
    EXPECT_EQ(OnDiskName(Root("/Gamma/")), "");
    EXPECT_EQ(OnDiskName(Root("/Nope/x")), "");
}

}  // namespace
