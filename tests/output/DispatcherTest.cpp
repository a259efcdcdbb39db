// The dispatcher forwards every event to its writer, drops empty directories other than the
// root unless EmptyDirs is on, and does nothing without a writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "output/WriterFactory.h"
#include "run/Dispatcher.h"
#include "output/text/TextWriter.h"
#include "tests/output/OutputFixture.h"

using namespace kartolin;

namespace {

using outputtest::Fixture;

class RecordingWriter final : public listing::Writer {
public:
    explicit RecordingWriter(std::vector<std::string>& log) : log_(log) {}
    void BeginDocument() override { log_.push_back("Begin"); }
    void PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                        std::span<const int32_t> order, std::string_view summary) override {
        std::string entry = "Directory " + std::string(path) + " " + std::to_string(order.size()) + " [";
        for (int32_t i : order) entry += files[static_cast<std::size_t>(i)].Name + ",";
        log_.push_back(entry + "] " + std::string(summary));
    }
    void PrintDirectoryHeader(std::string_view path) override { log_.push_back("Header " + std::string(path)); }
    void PrintFileLine(std::string_view path, const listing::FileRecord& r) override {
        log_.push_back("File " + std::string(path) + " " + r.Name);
    }
    void PrintDirectoryLine(int32_t index) override { log_.push_back("DirLine " + std::to_string(index)); }
    void EndDocument() override { log_.push_back("End"); }
    void AbortDocument() override { log_.push_back("Abort"); }
    void PrintFindList() override { log_.push_back("FindList"); }
    kartolin::Status status() const override { return kartolin::Error{"writer failed", 5}; }

private:
    std::vector<std::string>& log_;
};

TEST(Dispatcher, ForwardsEveryOperationWithItsArguments) {
    Fixture f;
    std::vector<std::string> log;
    run::Dispatcher d(f.ctx, std::make_unique<RecordingWriter>(log));
    const std::vector<listing::FileRecord> files{outputtest::File("a.txt", "1 b"), outputtest::File("b.txt", "2 b")};
    const std::vector<int32_t> order{1, 0};

    d.BeginDocument();
    d.PrintDirectory("/data/Listing/sub", files, order, "2 files, 3 b");
    d.PrintDirectoryHeader("/data/Listing");
    d.PrintFileLine("/data/Listing", files[0]);
    d.PrintDirectoryLine(7);
    d.PrintFindList();
    d.EndDocument();
    d.AbortDocument();

    EXPECT_EQ(log, (std::vector<std::string>{"Begin", "Directory /data/Listing/sub 2 [b.txt,a.txt,] 2 files, 3 b",
                                             "Header /data/Listing", "File /data/Listing a.txt", "DirLine 7",
                                             "FindList", "End", "Abort"}));
    EXPECT_FALSE(d.status().ok());
    EXPECT_EQ(d.status().error().message, "writer failed");
}

TEST(Dispatcher, EmptyDirectoryRule) {
    struct Case {
        const char* what;
        const char* path;
        bool oneEntry;
        bool emptyDirs;
        bool forwarded;
    };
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
        const std::vector<listing::FileRecord> files{outputtest::File("a.txt", "1 b")};
        const std::vector<int32_t> one{0};
        d.PrintDirectory(c.path, files, c.oneEntry ? std::span<const int32_t>(one) : std::span<const int32_t>(),
                         "summary");
        EXPECT_EQ(log.size(), c.forwarded ? 1u : 0u);
    }
}

TEST(Dispatcher, WithoutWriterEveryOperationIsANoOp) {
    Fixture f;
    run::Dispatcher d(f.ctx, nullptr);
    const std::vector<listing::FileRecord> files{outputtest::File("a.txt", "1 b")};
    const std::vector<int32_t> order{0};
    d.BeginDocument();
    d.PrintDirectory("/data/Listing", files, order, "1 file, 1 b");
    d.PrintDirectoryHeader("/data/Listing");
    d.PrintFileLine("/data/Listing", files[0]);
    d.PrintDirectoryLine(0);
    d.PrintFindList();
    d.EndDocument();
    d.AbortDocument();
    EXPECT_TRUE(d.status().ok());
    EXPECT_EQ(f.text(), "");
}

TEST(MakeFileWriter, TextWriterForPlainTabAndCsvNothingForOtherKinds) {
    for (int32_t kind : {settings::kOutputText, settings::kOutputTabDelimited, settings::kOutputCsv}) {
        Fixture f(kind);
        auto writer = output::MakeFileWriter(f.ctx);
        EXPECT_NE(dynamic_cast<output::TextWriter*>(writer.get()), nullptr) << kind;
    }
    for (int32_t kind : {int32_t{settings::kOutputPrinter}, int32_t{settings::kOutputPdf}, -1, 7, 1000}) {
        Fixture f(kind);
        EXPECT_EQ(output::MakeFileWriter(f.ctx), nullptr) << kind;
    }
}

TEST(MakeFileWriter, UnknownKindProducesNoOutputAndNoError) {
    Fixture f(42);
    run::Dispatcher d(f.ctx, output::MakeFileWriter(f.ctx));
    d.BeginDocument();
    d.PrintDirectoryHeader("/data/Listing");
    d.EndDocument();
    EXPECT_EQ(f.text(), "");
    EXPECT_TRUE(d.status().ok());
}

}  // namespace
