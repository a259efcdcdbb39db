// FileSink: buffered writes reach the file unchanged; the first error is kept and reported
// by Close(), also when only the final write or the close fails.
#include <gtest/gtest.h>

#include <string>

#include "listing/OutputSink.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

TEST(FileSink, WritesEveryByteAcrossBufferBoundaries) {
    testsupport::TempTree tree;
    const std::string path = tree.Path("out.txt");
    auto file = platform::OutputFile::Create(path);
    ASSERT_TRUE(file.ok()) << file.error().message;
    std::string expected;
    {
        listing::FileSink sink(std::move(file.value()));
        // Small pieces, a piece that crosses the 64 KiB mark, and one larger than the buffer.
        for (int i = 0; i < 5000; ++i) {
            const std::string piece = "line " + std::to_string(i) + "\r\n";
            sink.Write(piece);
            expected += piece;
        }
        const std::string big(200 * 1024, 'x');
        sink.Write(big);
        expected += big;
        sink.Write("");
        sink.Write("end\r\n");
        expected += "end\r\n";
        EXPECT_TRUE(sink.Close().ok());
        EXPECT_TRUE(sink.Close().ok());  // a second Close changes nothing
        sink.Write("after close");       // dropped
    }
    EXPECT_EQ(testsupport::ReadFile(path), expected);
}

TEST(FileSink, DestroyingAnUnclosedSinkFlushesIt) {
    testsupport::TempTree tree;
    const std::string path = tree.Path("out.txt");
    auto file = platform::OutputFile::Create(path);
    ASSERT_TRUE(file.ok());
    {
        listing::FileSink sink(std::move(file.value()));
        sink.Write("kept\r\n");
    }
    EXPECT_EQ(testsupport::ReadFile(path), "kept\r\n");
}

TEST(FileSink, FailedFinalWriteIsReportedByClose) {
    auto file = platform::OutputFile::Create("/dev/full");
    ASSERT_TRUE(file.ok()) << file.error().message;
    listing::FileSink sink(std::move(file.value()));
    sink.Write("a few bytes that stay in the buffer\r\n");
    EXPECT_TRUE(sink.status().ok());
    const kartolin::Status closed = sink.Close();
    ASSERT_FALSE(closed.ok());
    EXPECT_EQ(closed.error().code, 28);  // ENOSPC
    EXPECT_FALSE(sink.status().ok());
    EXPECT_FALSE(sink.Close().ok());  // the error stays
}

TEST(FileSink, FirstErrorIsKeptDuringALongOutput) {
    auto file = platform::OutputFile::Create("/dev/full");
    ASSERT_TRUE(file.ok());
    listing::FileSink sink(std::move(file.value()));
    const std::string line(100, 'x');
    for (int i = 0; i < 1000; ++i) sink.Write(line);
    ASSERT_FALSE(sink.status().ok());
    const std::string first = sink.status().error().message;
    EXPECT_EQ(sink.Close().error().message, first);
}

}  // namespace
