// Runs cancelled in the middle: the directory view during its walk, the list file while
// it is read and while its rows are written. Each keeps what was written and ends without
// closing lines (no totals, no free space): the driver abandons the document.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "listing/OutputSink.h"
#include "listing/Progress.h"
#include "tests/run/ListingFixture.h"
#include "tests/support/Fifo.h"
#include "tests/support/Golden.h"

using namespace kartolin;

namespace {

using listingtest::ListingRun;
using listingtest::ListingTree;

// Cancels the run when the walker reaches its second directory.
class CancelAtSecondDirectory final : public listing::ProgressSink {
public:
    explicit CancelAtSecondDirectory(std::atomic<bool>& cancel) : cancel_(cancel) {}
    void ShowPath(std::string_view) override {
        if (++paths_ == 2) cancel_ = true;
    }
    void SetProgress(listing::Share) override {}

private:
    std::atomic<bool>& cancel_;
    int paths_ = 0;
};

// Collects the text and cancels the run once a line holding `trigger` has been written.
class CancelAfterLine final : public listing::OutputSink {
public:
    CancelAfterLine(std::atomic<bool>& cancel, std::string trigger) : cancel_(cancel), trigger_(std::move(trigger)) {}
    void Write(std::string_view bytes) override {
        text_.append(bytes);
        if (bytes.find(trigger_) != std::string_view::npos) cancel_ = true;
    }
    kartolin::Status Close() override { return {}; }
    kartolin::Status status() const override { return {}; }
    const std::string& text() const { return text_; }

private:
    std::atomic<bool>& cancel_;
    std::string trigger_;
    std::string text_;
};

struct Kind {
    int32_t outputKind;
    const char* extension;
};

const Kind kKinds[] = {
    {settings::kOutputText, ".txt"}, {settings::kOutputTabDelimited, ".tsv"}, {settings::kOutputCsv, ".csv"}};

// Closing lines of a completed run hold the totals ("... files in ... directories") or
// the free space ("... free of ...").
void ExpectNoClosingLines(const std::string& text) {
    EXPECT_EQ(std::string::npos, text.find(" free of ")) << text;
    EXPECT_EQ(std::string::npos, text.find(" directories")) << text;
    EXPECT_EQ(std::string::npos, text.find(" directory,")) << text;
}

TEST(ListingCancel, MidRunLeavesNoClosingLines) {
    const ListingTree tree;
    testsupport::TempTree pipes;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.extension);
        std::string golden;

        {  // The directory view, cancelled as the walk enters the first subdirectory: only
           // the start directory's line is printed, with its own counts and no subtree yet.
            ListingRun run(tree, kind.outputKind, [](settings::Settings& s) { s.Format = settings::kDirectoryView; });
            CancelAtSecondDirectory canceller(run.run.CancelRequested);
            run.ctx.progress = &canceller;
            EXPECT_EQ(run::RunOutcome::Cancelled, run.Run().outcome);
            const std::string text = tree.Normalised(run.sink.text());
            ExpectNoClosingLines(text);
            golden += "==== style 3, cancelled during the walk ====\r\n" + text;
        }

        {  // The list file, cancelled while it is read (a pipe that the test writes): no row
           // is printed, not even the heading of the find list.
            const std::string fifo = pipes.Path(std::string("list") + kind.extension);
            ASSERT_TRUE(testsupport::MakeFifo(fifo));
            ListingRun run(tree, kind.outputKind, [](settings::Settings& s) { s.Format = settings::kListFile; });
            run.settings.Path = fifo;
            run::RunResult result;
            std::thread runner([&] { result = run.Run(); });
            {
                // Opens once the run opens the list; the run is still reading when Cancel
                // comes. Nothing is written after it: the run may already have closed the list.
                std::ofstream writer(fifo, std::ios::binary);
                writer << tree.Path("README") << "\n" << std::flush;
                run.run.CancelRequested = true;
            }
            runner.join();
            EXPECT_EQ(run::RunOutcome::Cancelled, result.outcome);
            const std::string text = tree.Normalised(run.sink.text());
            EXPECT_EQ(std::string::npos, text.find("README")) << text;
            golden += "==== style 6, cancelled while the list is read ====\r\n" + text;
        }

        {  // The list file, cancelled while its first row is written: the writer stops after
           // that row.
            ListingRun run(tree, kind.outputKind, [](settings::Settings& s) { s.Format = settings::kListFile; });
            CancelAfterLine sink(run.run.CancelRequested, "README");
            run.ctx.sink = &sink;
            EXPECT_EQ(run::RunOutcome::Cancelled, run.Run().outcome);
            const std::string text = tree.Normalised(sink.text());
            EXPECT_EQ(std::string::npos, text.find("guide.txt")) << text;
            golden += "==== style 6, cancelled while the rows are written ====\r\n" + text;
        }

        testsupport::ExpectGolden(std::string(KARTOLIN_SOURCE_DIR) + "/tests/run/golden/cancelled" + kind.extension,
                                  golden);
    }
}

}  // namespace
