// A listing that no symlink swap can steer. The owner of part of a tree swaps one of its
// subdirectories with a symbolic link to a directory only root may read, thousands of
// times a second, while root lists the tree: whenever the walk opens that subdirectory it
// must be the directory it enumerated, so the other directory's entries never appear.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "scan/Filter.h"
#include "scan/Walker.h"
#include "tests/scan/ScanHarness.h"
#include "tests/support/TempTree.h"

namespace {

using scantest::Harness;
using testsupport::UtcSeconds;

const int64_t kTime = UtcSeconds(2022, 2, 2);

// A child process that exchanges `a` and `b` until it is killed.
class Swapper {
public:
    Swapper(const std::string& a, const std::string& b) {
        pid_ = fork();
        if (pid_ == 0) {
            for (;;) renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
        }
    }
    ~Swapper() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// Every name and path the writer received.
std::string Everything(const Harness& h) {
    std::string all;
    for (const scantest::Call& call : h.calls) {
        all += call.path + "\n";
        for (const auto& record : call.records) all += record.Name + "\n";
        all += call.dir.FullPath + "\n";
    }
    return all;
}

TEST(SwapRace, TheSwappedInDirectoryIsNeverListed) {
    if (geteuid() != 0) GTEST_SKIP() << "the swap attack is against a listing run by root";
    testsupport::TempTree secret;
    for (int i = 0; i < 20; ++i) secret.File("secret-" + std::to_string(i) + ".key", uint64_t{64}, kTime);
    ASSERT_EQ(chmod(secret.root().c_str(), 0700), 0);

    testsupport::TempTree tree;
    tree.File("top.txt", uint64_t{1}, kTime);
    for (int i = 0; i < 30; ++i) tree.File("owned/sub/mine-" + std::to_string(i) + ".txt", uint64_t{1}, kTime);
    tree.File("owned/sub/deeper/more.txt", uint64_t{1}, kTime);
    ASSERT_EQ(symlink(secret.root().c_str(), tree.Path("owned/link").c_str()), 0);

    const Swapper swapper(tree.Path("owned/sub"), tree.Path("owned/link"));
    ASSERT_TRUE(swapper.running());

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    int runs = 0;
    int walkedSub = 0;
    for (; std::chrono::steady_clock::now() < end; ++runs) {
        Harness h;
        h.settings.Path = tree.root();
        h.settings.Format = runs % 3 == 0 ? settings::kTreeStyle : settings::kIncludeSubdirectories;
        h.settings.Threads = runs % 2 == 0 ? 1 : 8;
        scan::PrepareNamePatterns(h.ctx);
        if (runs % 5 == 4) {
            h.settings.Format = settings::kDirectoryView;
            std::vector<listing::DirRecord> list(1);
            list[0].FullPath = list[0].Name = tree.root();
            scan::WalkDirectoryView(h.ctx, list, 100);
            for (const auto& dir : list) ASSERT_EQ(dir.FullPath.find("secret"), std::string::npos);
            continue;
        }
        scan::WalkDirectory(h.ctx, *h.dispatcher, tree.root(), 100);
        const std::string all = Everything(h);
        ASSERT_EQ(all.find("secret-"), std::string::npos) << "run " << runs << " listed:\n" << all;
        if (all.find("mine-0.txt") != std::string::npos) ++walkedSub;
    }
    // The race was run: many listings, and the real directory was walked in some of them.
    EXPECT_GT(runs, 50);
    EXPECT_GT(walkedSub, 0);
}

}  // namespace
