// The Send To entry: its text for programs at awkward paths, its creation at every start,
// and its removal with --delete-sendto.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "app/cli/SendTo.h"
#include "platform/Paths.h"
#include "tests/support/TempTree.h"

namespace {

namespace fs = std::filesystem;

// Returns the text after "Exec=" up to the end of its line, or an empty string when no such line
// exists. The search text starts with a line break, so a key that merely ends in "Exec" does not
// match. The 6 skips that break and the five characters of "Exec=". The search for the end starts
// one further on, or it would find the same break again.
std::string ExecLine(const std::string& entry) {
    const std::size_t start = entry.find("\nExec=");
    if (start == std::string::npos) return {};
    const std::size_t end = entry.find('\n', start + 1);
    return entry.substr(start + 6, end - start - 6);
}

TEST(SendToEntry, OffersTheProgramForFoldersWithoutShowingInMenus) {
    const std::string entry = mdlCommandLine::SendToEntryText("/usr/bin/kartolin");
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
    // The line break on both sides of the search text makes it match a whole line, not part of a
    // longer value.
    for (const char* line : {"\nType=Application\n", "\nMimeType=inode/directory;\n", "\nNoDisplay=true\n",
                             "\nName=Kartolin\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
}

// Two layers of escaping meet here: the quoted argument puts a backslash before ", $, ` and \, and
// the file format then doubles that backslash. One backslash in a path therefore becomes two in
// the argument and four in the file. A percent sign is doubled without quotes, because a single
// one would start a field code like %f. An apostrophe needs the quotes but no backslash.
TEST(SendToEntry, TheExecLineQuotesAndEscapesThePath) {
    struct Case {
        std::string program;
        std::string exec;
    };
    const std::vector<Case> cases = {
        {"/usr/bin/kartolin", "/usr/bin/kartolin %f"},
        {"/opt/My Tools/kartolin", "\"/opt/My Tools/kartolin\" %f"},
        {"/opt/100%/kartolin", "/opt/100%%/kartolin %f"},
        {"/opt/a\"b/kartolin", "\"/opt/a\\\\\"b/kartolin\" %f"},      // \" in the argument, \\ in the file
        {"/opt/a$b`c/kartolin", "\"/opt/a\\\\$b\\\\`c/kartolin\" %f"},
        {"/opt/back\\slash/kartolin", "\"/opt/back\\\\\\\\slash/kartolin\" %f"},
        {"/opt/it's/kartolin", "\"/opt/it's/kartolin\" %f"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExecLine(mdlCommandLine::SendToEntryText(c.program)), c.exec) << c.program;
}

TEST(SendToEntry, EveryStartLeavesOneEntryForThisProgramAndDeleteRemovesIt) {
    const std::string folder = platform::DataHome() + "/applications";
    const std::string entry = folder + "/kartolin-sendto.desktop";
    std::error_code ignored;
    // Starting without the folder makes the count below cover just what the two calls create, and
    // makes the first call create the folder too.
    fs::remove_all(folder, ignored);

    ASSERT_TRUE(mdlCommandLine::CreateSendToEntry());
    // The second call stands for a second start: it must replace the entry, not add another file
    // beside it.
    ASSERT_TRUE(mdlCommandLine::CreateSendToEntry());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(testsupport::ReadFile(entry), mdlCommandLine::SendToEntryText(platform::ExecutablePath()));

    mdlCommandLine::DeleteSendToEntries();
    EXPECT_FALSE(fs::exists(entry));
    mdlCommandLine::DeleteSendToEntries();  // nothing left: still no failure
}

TEST(SendToEntry, AnApplicationsFolderThatCannotBeWrittenIsAnErrorNotACrash) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string folder = platform::DataHome() + "/applications";
    fs::create_directories(folder);
    // Mode 0500 leaves the folder readable but takes away the right to create files in it.
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    EXPECT_FALSE(mdlCommandLine::CreateSendToEntry());
    // Gives the write permission back for later tests. The check above is an EXPECT, so this line
    // runs even when it fails.
    chmod(folder.c_str(), 0700);
}

}  // namespace
