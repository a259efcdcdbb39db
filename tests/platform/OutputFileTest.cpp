// Listing outputs that replace their file only when the run puts them in place, and list
// inputs that are files or pipes only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Directory.h"
#include "platform/Files.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempTree;

// Exercises the life of a replaced output file and the opening and reading of list inputs, on real
// files in a temporary tree. An output goes from Replace through Write to Commit, and until then
// the old content must stay readable under its name; Discard or plain destruction drops the new
// content. OnlyTheFileIsThere looks for leftovers beside the target. It also answers true for an
// empty directory, so the tests read the file's content as well.
bool OnlyTheFileIsThere(const TempTree& tree, const std::string& name) {
    for (const auto& item : fs::directory_iterator(tree.root())) {
        if (item.path().filename() != name) return false;
    }
    return true;
}

TEST(OutputFileReplace, TheOldFileStaysUntilCommitAndAfterDiscard) {
    TempTree tree;
    tree.File("list.txt", std::string("old"), 0);
    const std::string path = tree.Path("list.txt");
    // An unusual mode is set up front so that the check after Commit can tell a mode carried over
    // from the old file from one given to a new file.
    chmod(path.c_str(), 0640);
    {
        auto file = platform::OutputFile::Replace(path);
        ASSERT_TRUE(file) << file.error().message;
        ASSERT_TRUE(file->Write("new listing"));
        ASSERT_TRUE(file->Close());
        EXPECT_EQ(ReadFile(path), "old");  // closed, not yet in place
        file->Discard();
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_TRUE(OnlyTheFileIsThere(tree, "list.txt"));
    {
        auto file = platform::OutputFile::Replace(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Write("new listing"));
    }  // never committed: a run that did not end
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_TRUE(OnlyTheFileIsThere(tree, "list.txt"));

    auto file = platform::OutputFile::Replace(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write("new listing"));
    // No Close comes before this Commit, unlike the first block, so Commit has to finish the file
    // itself before putting it in place.
    ASSERT_TRUE(file->Commit());
    EXPECT_EQ(ReadFile(path), "new listing");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(OnlyTheFileIsThere(tree, "list.txt"));
}

TEST(OutputFileReplace, ASymlinkIsWrittenThroughAndADirectoryRefused) {
    TempTree tree;
    tree.File("target.txt", std::string("old"), 0);
    fs::create_symlink("target.txt", tree.Path("link.txt"));
    fs::create_symlink("missing.txt", tree.Path("dangling.txt"));
    tree.Dir("folder", 0);
    // Each link's own name is written as the content. That shows where the data went: missing.txt,
    // created through dangling.txt, must contain the link's name. Replacing the link by a regular
    // file would fail the symlink check.
    for (const char* name : {"link.txt", "dangling.txt"}) {
        auto file = platform::OutputFile::Replace(tree.Path(name));
        ASSERT_TRUE(file) << name;
        ASSERT_TRUE(file->Write(name));
        ASSERT_TRUE(file->Commit()) << name;
        EXPECT_TRUE(fs::is_symlink(tree.Path(name))) << name;
        EXPECT_EQ(ReadFile(tree.Path(name)), name);
    }
    EXPECT_EQ(ReadFile(tree.Path("missing.txt")), "dangling.txt");
    auto folder = platform::OutputFile::Replace(tree.Path("folder"));
    ASSERT_FALSE(folder);
    // The directory is refused by Replace itself, before anything has been written.
    EXPECT_EQ(folder.error().failure, Failure::Create);
    EXPECT_EQ(folder.error().code, EISDIR);
}

// A descriptor name needs a complete decimal number after its prefix: an empty rest or 1x gives
// none. The /proc form counts only for self, so process 1's descriptor is not taken, and stdin has
// no place among the outputs.
TEST(OutputFileReplace, NamesOfDescriptors) {
    struct Case {
        const char* name;
        std::optional<int> fd;
    } cases[] = {
        {"/dev/stdout", 1},
        {"/dev/stderr", 2},
        {"/dev/fd/7", 7},
        {"/proc/self/fd/12", 12},
        {"/dev/fd/", std::nullopt},
        {"/dev/fd/1x", std::nullopt},
        {"/dev/stdin", std::nullopt},
        {"/proc/1/fd/1", std::nullopt},
        {"out.txt", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::NamedDescriptor(c.name), c.fd) << c.name;
}

TEST(InputStream, DevicesAndDirectoriesAreRefusedAPipeAnswersCancel) {
    TempTree tree;
    tree.Dir("folder", 0);
    for (const std::string& path : {std::string("/dev/zero"), std::string("/dev/null"), tree.Path("folder")}) {
        auto input = platform::InputStream::Open(path);
        ASSERT_FALSE(input) << path;
        EXPECT_EQ(input.error().failure, Failure::NotFileOrPipe) << path;
    }
    const std::string fifo = tree.Path("list.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto input = platform::InputStream::Open(fifo);  // no writer yet: the open does not wait
    ASSERT_TRUE(input) << input.error().message;
    // Opening a FIFO for writing waits for a reader. The input already holds the other end, so
    // this returns at once. The descriptor must stay open during the read, since a pipe without
    // writers would report its end without any cancel.
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        cancel.store(true);
    });
    char buffer[16];
    auto n = input->Read(buffer, sizeof buffer, cancel);  // the writer is silent: only Cancel ends it
    // The thread is joined before the next assertion, because a failed ASSERT returns from the
    // test and destroying a joinable std::thread terminates the process.
    canceller.join();
    ASSERT_TRUE(n);
    // A cancelled read is a success with zero bytes, not an error, so a caller has to look at the
    // flag to tell it from the end of the input.
    EXPECT_EQ(*n, 0u);
    EXPECT_TRUE(cancel.load());
    close(writer);
}

}  // namespace
