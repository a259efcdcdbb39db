// The extension a chosen output file name gets.
#include <gtest/gtest.h>

#include "output/OutputFileName.h"
#include "settings/RunState.h"

using namespace kartolin;

namespace {

// Dots are looked for in the last path component, and one dot anywhere there is enough: the
// leading dot of /tmp/.hidden and the closing dot of /tmp/list. both leave the path unchanged. An
// existing extension wins over the kind, so /tmp/list.txt keeps its ending even for JSON output.
TEST(OutputFileExtensionRule, AppendsTheKindsExtensionWhenTheNameHasNoDot) {
    struct Case {
        const char* path;
        int32_t kind;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/list", settings::kOutputText, "/tmp/list.txt"},
        {"/tmp/list", settings::kOutputTabDelimited, "/tmp/list.txt"},
        {"/tmp/list", settings::kOutputHtml, "/tmp/list.html"},
        {"/tmp/list", settings::kOutputCsv, "/tmp/list.txt"},  // CSV too gets ".txt"
        {"/tmp/list", settings::kOutputXml, "/tmp/list.xml"},
        {"/tmp/list", settings::kOutputJson, "/tmp/list.json"},
        {"/tmp/list.txt", settings::kOutputJson, "/tmp/list.txt"},
        {"/tmp/list.csv", settings::kOutputCsv, "/tmp/list.csv"},
        {"/tmp/list.", settings::kOutputHtml, "/tmp/list."},
        {"/tmp/.hidden", settings::kOutputText, "/tmp/.hidden"},
        {"/tmp/dir.d/list", settings::kOutputXml, "/tmp/dir.d/list.xml"},  // a dot in a folder does not count
        {"list", settings::kOutputText, "list.txt"},
    };
    // A failed EXPECT does not end the loop, so the path and kind go into the message to tell
    // which row failed.
    for (const Case& c : cases) {
        EXPECT_EQ(output::OutputFileExtensionRule(c.path, c.kind), c.expected) << c.path << " " << c.kind;
    }
}

}  // namespace
