// The JSON writer: the exact document of every listing style against golden files, the
// texts and times as JSON writes them, and an abandoned or failing output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/OutputSink.h"
#include "output/json/JsonText.h"
#include "output/json/JsonWriter.h"
#include "platform/Files.h"
#include "tests/output/ListingScripts.h"
#include "tests/output/WriterTestSupport.h"

using namespace kartolin;

namespace {

using namespace markuptest;
using listing::Flow;
using output::JsonWriter;

// Checks JSON output at two levels: whole documents from a JsonWriter fed by scripts, and the text
// and time helpers called directly. The writer's calls answer with a Flow, where Continue lets the
// caller go on and Stop tells it to give up, while status() holds the error. A listing ends
// through EndDocument, or through AbortDocument when it is given up.
TEST(JsonWriter, EveryStyleMatchesItsGoldenFile) {
    for (const Script& script : Scripts()) {
        SCOPED_TRACE(script.name);
        Fixture f(settings::kOutputJson, script.format);
        JsonWriter writer(f.ctx, FixedDisk);
        script.play(f, writer);
        EXPECT_EQ(writer.EndDocument(), Flow::Continue);
        EXPECT_TRUE(writer.status().ok());
        ExpectGolden(std::string("json_") + script.name + ".json", f.text());
    }
}

TEST(JsonText, StringsAndTheExactBytesOfInvalidUtf8) {
    struct Case {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain.txt", R"("name":"plain.txt")"},
        {"say \"hi\" \\ there", R"("name":"say \"hi\" \\ there")"},
        {"new\nline\ttab\rcr", R"("name":"new\nline\ttab\rcr")"},
        {std::string("nul\0one\x01\x1f\x7f", 10), R"("name":"nul\u0000one\u0001\u001f\u007f")"},
        {"Zürich 日本 \xF0\x9F\x98\x80", "\"name\":\"Zürich 日本 \xF0\x9F\x98\x80\""},  // valid UTF-8 stays
        {"bad\xFFname", "\"name\":\"bad\xEF\xBF\xBDname\",\"nameHex\":\"626164ff6e616d65\""},
        {"\xC3", "\"name\":\"\xEF\xBF\xBD\",\"nameHex\":\"c3\""},                                      // a cut sequence
        {"\xED\xA0\x80", "\"name\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\",\"nameHex\":\"eda080\""},  // a surrogate
        {"", R"("name":"")"},
    };
    // Text that is not valid UTF-8 is written twice: readable with U+FFFD for each bad byte, and
    // as hex of all its bytes under the key with "Hex" added. So "\xED\xA0\x80" gives three U+FFFD
    // and "eda080", and the real name can be recovered. Valid text, even with control characters,
    // gets no hex member.
    for (const Case& c : cases) {
        std::string out;
        output::AppendJsonText(out, "name", c.text);
        EXPECT_EQ(out, c.json) << c.text;
    }
}

TEST(JsonText, TimesCarryTheirOffset) {
    struct Case {
        int64_t utc;
        platform::LocalDateTime local;
        const char* iso;
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}, "1970-01-01T00:00:00+00:00"},
        {0, {1970, 1, 1, 1, 0, 0}, "1970-01-01T01:00:00+01:00"},
        {0, {1969, 12, 31, 19, 0, 0}, "1969-12-31T19:00:00-05:00"},
        {1'700'000'000, {2023, 11, 15, 3, 43, 20}, "2023-11-15T03:43:20+05:30"},  // 22:13:20 UTC the day before
        {951'782'400, {2000, 2, 29, 0, 0, 0}, "2000-02-29T00:00:00+00:00"},
    };
    // The offset is the local reading minus the UTC time: 03:43:20 on the 15th against 22:13:20 on
    // the 14th gives +05:30. A local date before the UTC date gives a negative offset, as with
    // 19:00 and -05:00.
    for (const Case& c : cases) {
        EXPECT_EQ(output::IsoTime(c.utc, c.local), c.iso) << c.utc;
    }
}

// An abandoned listing (cancelled, or its output failed) still ends as a document, marked
// as not complete, without totals.
TEST(JsonWriter, AnAbandonedListingEndsTheDocumentAsIncomplete) {
    Fixture f(settings::kOutputJson, settings::kTreeStyle);
    JsonWriter writer(f.ctx, FixedDisk);
    PlayTree(f, writer);
    writer.AbortDocument();
    const std::string& t = f.text();
    // The closing brackets come before the "complete" member, so the document still parses. On
    // failure the last 80 characters are shown; the size check keeps the subtraction from wrapping
    // on a shorter text.
    EXPECT_TRUE(t.ends_with("}]},\r\n\"complete\":false}\r\n")) << t.substr(t.size() > 80 ? t.size() - 80 : 0);
    EXPECT_EQ(t.find("\"totals\""), std::string::npos);
    writer.AbortDocument();  // once only
    // First and last position are equal only if the member occurs once.
    EXPECT_EQ(t.find("\"complete\""), t.rfind("\"complete\""));
}

TEST(JsonWriter, AnOutputThatFailsAnswersStop) {
    {
        Fixture f(settings::kOutputJson, settings::kNoSubdirectories);
        // With no sink at all, the very first call already answers Stop.
        f.ctx.sink = nullptr;
        JsonWriter writer(f.ctx, FixedDisk);
        EXPECT_EQ(writer.BeginDocument(), Flow::Stop);
        EXPECT_FALSE(writer.status().ok());
    }
    // On Linux this device opens normally but refuses written data for lack of space, so the error
    // appears only when buffers are flushed.
    auto file = platform::OutputFile::Create("/dev/full");
    // This must end the test on failure, because the next statement moves the file out of the
    // result.
    ASSERT_TRUE(file.ok()) << file.error().message;
    listing::FileSink sink(std::move(file.value()));
    Fixture f(settings::kOutputJson, settings::kTreeStyle);
    f.ctx.sink = &sink;
    JsonWriter writer(f.ctx, FixedDisk);
    EXPECT_EQ(writer.BeginDocument(), Flow::Continue);  // still in the buffers
    listing::FileRecord record = File("a-name-that-fills-the-buffers.txt", "1 b");
    int lines = 0;
    while (lines < 20000 && writer.PrintFileLine(kRoot, record) == Flow::Continue) ++lines;
    // The limit keeps the loop finite if Stop never comes; ending below it shows that a call did
    // answer Stop.
    EXPECT_LT(lines, 20000);
    EXPECT_FALSE(writer.status().ok());
}

}  // namespace
