/*
 * Builds a small file tree with fixed names, sizes and times, together with a list file naming
 * some of its paths, and runs listings over them in memory. A test makes one ListingTree and then
 * a ListingRun for each listing. The ListingRun constructor fills in settings and context, and
 * Run() reads them when it is called, so a test can still swap the sink, the progress receiver or
 * the path in between.
 */
#include "tests/run/ListingFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "run/Dispatcher.h"
#include "output/text/TextWriter.h"
#include "text/FileRoutines.h"
#include "lang/Messages.h"

using namespace kartolin;

namespace listingtest {

namespace {

using testsupport::UtcSeconds;

// A TempTree directly under /tmp, whatever TMPDIR says, so that its root has a fixed length.
std::unique_ptr<testsupport::TempTree> TreeUnderTmp() {
    // The value is copied before setenv, because changing the variable may invalidate the pointer
    // that getenv returned. After that, `saved` serves just to tell an unset variable from an
    // empty one, so that each is restored as it was.
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    setenv("TMPDIR", "/tmp", 1);
    auto tree = std::make_unique<testsupport::TempTree>();
    if (saved) {
        setenv("TMPDIR", previous.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    // The placeholder has 25 characters: 5 for "/tmp/", 14 for the fixed part of the name and 6
    // random ones. A root of another length would shift the padded columns in the golden files, so
    // the fixture stops here.
    if (tree->root().size() != std::string(kRootPlaceholder).size()) {
        throw std::runtime_error("unexpected fixture root " + tree->root());
    }
    return tree;
}

}  // namespace

int64_t FixedNow() { return UtcSeconds(2024, 3, 5, 14, 7, 30); }

std::optional<platform::DiskSpace> FixedDisk(const std::string& /*path*/) {
    return platform::DiskSpace{2'000'000'000, 10'000'000'000};
}

const lang::MessageTable& ListingMessages() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. A later change of KARTOLIN_DATA_DIR has no effect.
    static const lang::MessageTable table = [] {
        settings::Settings settings;
        const char* dataDir = std::getenv("KARTOLIN_DATA_DIR");
        return lang::ListingTexts(lang::LoadMessages(settings, dataDir ? dataDir : "").messages);
    }();
    return table;
}

ListingTree::ListingTree() : tree_(TreeUnderTmp()) {
    testsupport::TempTree& t = *tree_;
    t.File("README", uint64_t{900}, UtcSeconds(2023, 1, 10, 8, 0));
    t.File("report.doc", uint64_t{12345}, UtcSeconds(2022, 11, 5, 17, 45));
    t.File("say \"hi\"; bye.csv", uint64_t{1024}, UtcSeconds(2023, 2, 14, 9, 30));
    t.File("line\nbreak.txt", uint64_t{7}, UtcSeconds(2021, 7, 4, 23, 59, 59));
    t.File("Ärger über Öl.txt", uint64_t{1024}, UtcSeconds(2023, 3, 1, 12, 0));
    t.File("Docs/guide.txt", uint64_t{1024}, UtcSeconds(2022, 6, 30, 6, 15));
    t.File("Docs/notes.md", uint64_t{300}, UtcSeconds(2023, 5, 20, 20, 20));
    t.File("Docs/.hidden", uint64_t{0}, UtcSeconds(2020, 5, 5, 5, 5));
    t.File("Docs/Été/été.txt", uint64_t{9999}, UtcSeconds(2023, 4, 3, 11, 10));
    t.File("Docs/Été/Bottom/bottom.txt", uint64_t{5}, UtcSeconds(2023, 4, 4, 4, 0));
    t.Dir("Empty", UtcSeconds(2023, 4, 2, 2, 2));
    // Directory times are set after the files exist, because creating an entry changes the
    // modification time of its directory.
    t.Touch("Docs/Été/Bottom", UtcSeconds(2023, 4, 4, 4, 4));
    t.Touch("Docs/Été", UtcSeconds(2023, 4, 3, 11, 11));
    t.Touch("Docs", UtcSeconds(2023, 4, 1, 10, 0));
    std::filesystem::permissions(t.Path("README"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);

    // LF and CR LF lines, an empty and a blank line, a missing file and a missing folder,
    // and a last line without a line end.
    const std::string r = t.root();
    listFile_ = listDir_.Path("list.txt");
    // README and guide.txt must stay the first two existing files: the cancellation test stops at
    // the README row and expects no guide.txt after it.
    listDir_.File("list.txt",
                  r + "/README\n\n" + r + "/Docs/guide.txt\r\n   \n" + r + "/missing.txt\n" + r +
                      "/Docs/Été/été.txt\n" + r + "/Nowhere/x.txt\n" + r + "/say \"hi\"; bye.csv\n" + r +
                      "/Ärger über Öl.txt",
                  UtcSeconds(2024, 1, 1));
}

std::string ListingTree::Normalised(const std::string& text) const {
    return text::ReplaceAll(text, root(), kRootPlaceholder);
}

ListingRun::ListingRun(const ListingTree& tree, int32_t outputKind,
                       const std::function<void(settings::Settings&)>& configure) {
    // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(run::SetPath(settings, tree.root()));
    if (configure) configure(settings);
    if (settings.Format == settings::kListFile) {
        // As the command line does it: the list file becomes the path, then the style 6.
        EXPECT_TRUE(run::SetPath(settings, tree.listFile()));
        settings.Format = settings::kListFile;
    }
    run.OutputKind = static_cast<settings::OutputKind>(outputKind);
    // Points into this object, so the ListingRun has to outlive the run.
    ctx.sink = &sink;
    ctx.now = FixedNow;
}

run::RunResult ListingRun::Run() {
    run::Dispatcher out(ctx, std::make_unique<output::TextWriter>(ctx, FixedDisk));
    return run::RunListing(ctx, out);
}

}  // namespace listingtest
