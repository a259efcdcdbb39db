// Plain-text listings reach their file in the ANSI code page, HTML and XML stay UTF-8.
// make test-windows runs Wine with the en-US locale, whose ANSI code page is 1252.
#include <gtest/gtest.h>

#include <string>

#include "output/WriterFactory.h"
#include "run/Dispatcher.h"
#include "listing/OutputSink.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "listing/RunContext.h"
#include "tests/support/TempTree.h"
#include "tests/windows/WindowsFixture.h"

using namespace kartolin;

namespace {

// Follows one text with non-ASCII characters from the conversion function through the file sink to
// the choice made by the file writers. In code page 1252 the first letter becomes DC and the euro
// sign 80, while the omega has no place and becomes a question mark. The literal is split after 9C
// because a hex escape takes in all hex digits that follow, here the b and e of the next word.
constexpr const char* kText =
    "\xC3\x9C"
    "ber \xCE\xA9mega \xE2\x82\xAC 5\r\n";  // Über Ωmega € 5

class CodePage : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the fixed bytes are compared
        // only where they apply.
        if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252";
    }
};

TEST_F(CodePage, ACharacterTheCodePageLacksBecomesAQuestionMark) {
    EXPECT_EQ(platform::ToSystemCodePage(kText),
              "\xDC"
              "ber ?mega \x80 5\r\n");
    EXPECT_EQ(platform::ToSystemCodePage("plain ASCII"), "plain ASCII");
    // FF cannot occur in UTF-8; the single bad byte turns into one question mark and the text
    // around it survives.
    EXPECT_EQ(platform::ToSystemCodePage("bad \xFF byte"), "bad ? byte");
}

TEST_F(CodePage, TheFileSinkConvertsOnlyWhenAskedAndLargeWritesToo) {
    testsupport::TempTree tree;
    const std::string big(70000, 'x');  // more than the sink's buffer: written past it
    for (const bool converted : {false, true}) {
        const std::string path = tree.Path(converted ? "ansi.txt" : "utf8.txt");
        auto file = platform::OutputFile::Create(path);
        ASSERT_TRUE(file.ok());
        listing::FileSink sink(std::move(file).value());
        // Requested before the first write, so that the whole file is in one encoding.
        if (converted) sink.UseSystemCodePage();
        sink.Write(kText);
        // The short text before may still sit in the buffer when this large write goes past it, so
        // the comparison below also checks that the order is kept.
        sink.Write(big + kText);
        // Closed before the file is read back, so that nothing is left in the buffer.
        ASSERT_TRUE(sink.Close());
        const std::string expected = converted ? std::string(
                                                     "\xDC"
                                                     "ber ?mega \x80 5\r\n")
                                               : std::string(kText);
        EXPECT_EQ(testsupport::ReadFile(path), expected + big + expected) << path;
    }
}

TEST_F(CodePage, TheFileWritersOfPlainTextAskForItHtmlAndXmlDoNot) {
    // Discards the output and only remembers whether the conversion was requested.
    struct Probe final : listing::OutputSink {
        void Write(std::string_view) override {}
        kartolin::Status Close() override { return {}; }
        kartolin::Status status() const override { return {}; }
        void UseSystemCodePage() override { asked = true; }
        bool asked = false;
    };
    const struct {
        int32_t kind;
        bool asks;
    } cases[] = {{settings::kOutputText, true},
                 {settings::kOutputTabDelimited, true},
                 {settings::kOutputCsv, true},
                 {settings::kOutputHtml, false},
                 {settings::kOutputXml, false}};
    for (const auto& c : cases) {
        settings::Settings settings;
        settings::RunState run;
        lang::MessageTable messages;
        const platform::LocaleFormats locale = platform::ReadLocaleFormats();
        listing::RunContext ctx{settings, run, messages, locale};
        Probe probe;
        ctx.sink = &probe;
        // Set after the context was built and still effective, since the context refers to run and
        // does not copy it.
        run.OutputKind = static_cast<settings::OutputKind>(c.kind);
        // The writer is dropped at once and nothing is printed, so the request has to come from
        // making it, not from a later write.
        EXPECT_NE(output::MakeFileWriter(ctx), nullptr);
        EXPECT_EQ(probe.asked, c.asks) << c.kind;
    }
}

}  // namespace
