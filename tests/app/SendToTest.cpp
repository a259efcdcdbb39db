// The Send To entry: its text for programs at awkward paths, its creation at every start,
// and its removal with --delete-sendto.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "app/SendTo.h"
#include "platform/Paths.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

namespace fs = std::filesystem;

// The desktop entry is checked first as text from app::SendToEntryText, then as a file that
// CreateSendToEntry puts into the applications folder and DeleteSendToEntries takes away. ExecLine
// cuts the command out of the text for the quoting cases. It looks for the key right after a line
// end, so a longer key that ends in Exec does not match, and it gives an empty string when there
// is no such line. Without a line end after the value, substr stops at the end of the text.
std::string ExecLine(const std::string& entry) {
    const std::size_t start = entry.find("\nExec=");
    if (start == std::string::npos) return {};
    const std::size_t end = entry.find('\n', start + 1);
    return entry.substr(start + 6, end - start - 6);
}

TEST(SendToEntry, OffersTheProgramForFoldersWithoutShowingInMenus) {
    const std::string entry = app::SendToEntryText("/usr/bin/kartolin");
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
    // The line ends on both sides make each text match a whole line, not a part of a longer one.
    for (const char* line :
         {"\nType=Application\n", "\nMimeType=inode/directory;\n", "\nNoDisplay=true\n", "\nName=Kartolin\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
}

TEST(SendToEntry, TheExecLineQuotesAndEscapesThePath) {
    struct Case {
        std::string program;
        std::string exec;
    };
    // Two layers of escaping add up: a backslash in the path becomes two inside the quotes and
    // four in the file. A percent sign is doubled because %f is a field code, but needs no quotes
    // by itself.
    const std::vector<Case> cases = {
        {"/usr/bin/kartolin", "/usr/bin/kartolin %f"},
        {"/opt/My Tools/kartolin", "\"/opt/My Tools/kartolin\" %f"},
        {"/opt/100%/kartolin", "/opt/100%%/kartolin %f"},
        {"/opt/a\"b/kartolin", "\"/opt/a\\\\\"b/kartolin\" %f"},  // \" in the argument, \\ in the file
        {"/opt/a$b`c/kartolin", "\"/opt/a\\\\$b\\\\`c/kartolin\" %f"},
        {"/opt/back\\slash/kartolin", "\"/opt/back\\\\\\\\slash/kartolin\" %f"},
        {"/opt/it's/kartolin", "\"/opt/it's/kartolin\" %f"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExecLine(app::SendToEntryText(c.program)), c.exec) << c.program;
}

TEST(SendToEntry, EveryStartLeavesOneEntryForThisProgramAndDeleteRemovesIt) {
    const std::string folder = platform::DataHome() + "/applications";
    const std::string entry = folder + "/kartolin-sendto.desktop";
    std::error_code ignored;
    // Starting without the folder means the count below sees only what the two calls made.
    fs::remove_all(folder, ignored);

    ASSERT_TRUE(app::CreateSendToEntry());
    ASSERT_TRUE(app::CreateSendToEntry());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(testsupport::ReadFile(entry), app::SendToEntryText(platform::ExecutablePath()));

    app::DeleteSendToEntries();
    EXPECT_FALSE(fs::exists(entry));
    app::DeleteSendToEntries();  // nothing left: still no failure
}

// A file where the applications folder belongs: no user, root included, can make the entry.
TEST(SendToEntry, AnEntryThatCannotBeMadeIsAnErrorAndTheProgramStillStarts) {
    testsupport::TempTree tree;
    tree.File("data/applications", std::string_view("not a folder"), 0);
    tree.File("list/a.txt", uint64_t{3}, 0);
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may make the pointer from getenv invalid.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", tree.Path("data").c_str(), 1);

    EXPECT_FALSE(app::CreateSendToEntry());
    // The variable is put back only after the run, so that a program inheriting the environment
    // meets the blocked folder too.
    const testsupport::ProgramResult run = testsupport::RunProgram("-t t -o - -g '" + tree.Path("list") + "'");
    setenv("XDG_DATA_HOME", saved.c_str(), 1);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("a.txt"), std::string::npos);
    // The file in the way must survive: neither attempt may replace it with a folder.
    EXPECT_TRUE(fs::is_regular_file(tree.Path("data/applications")));
}

}  // namespace
