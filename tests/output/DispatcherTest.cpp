// The dispatcher forwards every event to its writer, drops empty directories other than the
// root unless EmptyDirs is on, does nothing without a writer, and once the writer has
// answered Stop lets nothing but AbortDocument through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "run/Dispatcher.h"
#include "tests/output/OutputFixture.h"

using namespace kartolin;

namespace {

using listing::Flow;
using outputtest::Fixture;

// Checks run::Dispatcher with a writer that turns each call into one line of a log. Comparing the
// log shows which calls got through, in what order and with which arguments, while the returned
// Flow values show what the caller was told. The dispatcher owns the writer, but the log belongs
// to the test and must outlive both, as the writer holds only a reference. The writer can be told
// to answer Stop at a given call, which is how the tests reach the dispatcher's stopped state.
class RecordingWriter final : public listing::Writer {
public:
    explicit RecordingWriter(std::vector<std::string>& log, std::size_t stopAt = 0) : log_(log), stopAt_(stopAt) {}
    Flow BeginDocument() override { return Log("Begin"); }
    Flow PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                        std::span<const int32_t> order, std::string_view summary) override {
        std::string entry = "Directory " + std::string(path) + " " + std::to_string(order.size()) + " [";
        // The order holds indexes into files, so {1, 0} logs "b.txt,a.txt,".
        for (int32_t i : order) entry += files[static_cast<std::size_t>(i)].Name + ",";
        return Log(entry + "] " + std::string(summary));
    }
    Flow PrintDirectoryHeader(std::string_view path) override { return Log("Header " + std::string(path)); }
    Flow PrintFileLine(std::string_view path, const listing::FileRecord& r) override {
        return Log("File " + std::string(path) + " " + r.Name);
    }
    Flow PrintDirectoryLine(const listing::DirRecord& dir) override {
        return Log("DirLine " + dir.Name + " " + std::to_string(dir.SubtreeFiles));
    }
    Flow PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) override {
        return Log("FindList " + std::string(title) + " " + std::to_string(rows.size()));
    }
    Flow EndDocument() override { return Log("End"); }
    // Written straight to the log, since an abort has no answer to give.
    void AbortDocument() override { log_.push_back("Abort"); }
    // A fixed failure, so a test can tell this status from the good one of a dispatcher without a
    // writer.
    kartolin::Status status() const override { return kartolin::Error{"writer failed", 5}; }

private:
    // The call counted `stopAt_` (from 1) answers Stop.
    Flow Log(std::string entry) {
        log_.push_back(std::move(entry));
        // The size is taken after the push and is at least 1, so the default stopAt of 0 matches
        // no call. Clearing the log starts the count again.
        return log_.size() == stopAt_ ? Flow::Stop : Flow::Continue;
    }
    std::vector<std::string>& log_;
    std::size_t stopAt_;
};

const std::vector<listing::FileRecord> kFiles{outputtest::File("a.txt", "1 b"), outputtest::File("b.txt", "2 b")};
// Reversed on purpose: files passed on in stored order would show in the log.
const std::vector<int32_t> kOrder{1, 0};
// The five numbers differ, so logging the wrong one would show; SubtreeFiles is expected as 4.
const listing::DirRecord kDir{"Sub", "/data/Listing/Sub", 1, 2, 3, 4, 5};
const std::vector<listing::FindRecord> kRows{{"a.txt", "/a", "1 b", "d"}};

// Every operation once, in the order of the interface; the answers, AbortDocument's as Continue.
std::vector<Flow> PlayEveryOperation(run::Dispatcher& d) {
    std::vector<Flow> answers;
    answers.push_back(d.BeginDocument());
    answers.push_back(d.PrintDirectory("/data/Listing/sub", kFiles, kOrder, "2 files, 3 b"));
    answers.push_back(d.PrintDirectoryHeader("/data/Listing"));
    answers.push_back(d.PrintFileLine("/data/Listing", kFiles[0]));
    answers.push_back(d.PrintDirectoryLine(kDir));
    answers.push_back(d.PrintFindList("Search", kRows));
    answers.push_back(d.EndDocument());
    // Returns nothing, so eight calls leave seven answers.
    d.AbortDocument();
    return answers;
}

TEST(Dispatcher, ForwardsEveryOperationWithItsArguments) {
    Fixture f;
    std::vector<std::string> log;
    run::Dispatcher d(f.ctx, std::make_unique<RecordingWriter>(log));
    EXPECT_EQ(PlayEveryOperation(d), std::vector<Flow>(7, Flow::Continue));
    EXPECT_EQ(log, (std::vector<std::string>{"Begin", "Directory /data/Listing/sub 2 [b.txt,a.txt,] 2 files, 3 b",
                                             "Header /data/Listing", "File /data/Listing a.txt", "DirLine Sub 4",
                                             "FindList Search 1", "End", "Abort"}));
    EXPECT_FALSE(d.status().ok());
    EXPECT_EQ(d.status().error().message, "writer failed");
}

TEST(Dispatcher, AfterAStopOnlyTheAbortReachesTheWriter) {
    Fixture f;
    std::vector<std::string> log;
    // The third call is PrintDirectoryHeader; it still reaches the log, because the writer itself
    // answers Stop there.
    run::Dispatcher d(f.ctx, std::make_unique<RecordingWriter>(log, 3));
    const std::vector<Flow> answers = PlayEveryOperation(d);
    // The third answer is the writer's; the four after it come from the dispatcher, which no
    // longer asks the writer.
    EXPECT_EQ(answers, (std::vector<Flow>{Flow::Continue, Flow::Continue, Flow::Stop, Flow::Stop, Flow::Stop,
                                          Flow::Stop, Flow::Stop}));
    EXPECT_EQ(log, (std::vector<std::string>{"Begin", "Directory /data/Listing/sub 2 [b.txt,a.txt,] 2 files, 3 b",
                                             "Header /data/Listing", "Abort"}));
    // A new document starts afresh.
    log.clear();
    // With the log cleared, this call brings its size to 1, not 3, so the writer answers Continue.
    // The call arriving at all shows that BeginDocument lifts the earlier stop.
    EXPECT_EQ(d.BeginDocument(), Flow::Continue);
    EXPECT_EQ(log, (std::vector<std::string>{"Begin"}));
}

TEST(Dispatcher, EmptyDirectoryRule) {
    struct Case {
        const char* what;
        const char* path;
        bool oneEntry;
        bool emptyDirs;
        bool forwarded;
    };
    // The root is recognised by its exact text: another case or a trailing separator makes the
    // path an ordinary directory, which is dropped when empty.
    const Case cases[] = {
        {"empty root", "/data/Listing", false, false, true},
        {"empty subdirectory", "/data/Listing/sub", false, false, false},
        {"empty, differs from the root only in case", "/data/listing", false, false, false},
        {"empty root with a trailing separator is another text", "/data/Listing/", false, false, false},
        {"empty subdirectory with EmptyDirs", "/data/Listing/sub", false, true, true},
        {"subdirectory with an entry", "/data/Listing/sub", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.settings.EmptyDirs = c.emptyDirs;
        std::vector<std::string> log;
        run::Dispatcher d(f.ctx, std::make_unique<RecordingWriter>(log));
        const std::vector<int32_t> one{0};
        // kFiles is passed in each case, so it is the order's length, not that of the files, that
        // makes a directory empty. A dropped one also answers Continue, and the run goes on.
        EXPECT_EQ(d.PrintDirectory(c.path, kFiles,
                                   c.oneEntry ? std::span<const int32_t>(one) : std::span<const int32_t>(), "summary"),
                  Flow::Continue);
        EXPECT_EQ(log.size(), c.forwarded ? 1u : 0u);
    }
}

TEST(Dispatcher, WithoutWriterEveryOperationIsANoOpThatGoesOn) {
    Fixture f;
    // A null writer is allowed: calls answer Continue, the status is good and no text is produced.
    run::Dispatcher d(f.ctx, nullptr);
    EXPECT_EQ(PlayEveryOperation(d), std::vector<Flow>(7, Flow::Continue));
    EXPECT_TRUE(d.status().ok());
    EXPECT_EQ(f.text(), "");
}

}  // namespace
