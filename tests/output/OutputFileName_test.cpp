// The extension a chosen output file name gets.
#include <gtest/gtest.h>

#include "output/text/OutputFileName.h"
#include "settings/RunState.h"

namespace {

// The same name can give different results by kind, but only while its last component holds no
// dot: /tmp/list becomes list.html for HTML, whereas /tmp/list. stays as it is. The bare name list
// shows that no folder part is needed.
TEST(OutputFileExtensionRule, AppendsTheKindsExtensionWhenTheNameHasNoDot) {
    struct Case {
        const char* path;
        int32_t kind;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/list", mdlVars::kOutputText, "/tmp/list.txt"},
        {"/tmp/list", mdlVars::kOutputTabDelimited, "/tmp/list.txt"},
        {"/tmp/list", mdlVars::kOutputHtml, "/tmp/list.html"},
        {"/tmp/list", mdlVars::kOutputCsv, "/tmp/list.txt"},  // CSV too gets ".txt"
        {"/tmp/list", mdlVars::kOutputXml, "/tmp/list.xml"},
        {"/tmp/list.csv", mdlVars::kOutputCsv, "/tmp/list.csv"},
        {"/tmp/list.", mdlVars::kOutputHtml, "/tmp/list."},
        {"/tmp/.hidden", mdlVars::kOutputText, "/tmp/.hidden"},
        {"/tmp/dir.d/list", mdlVars::kOutputXml, "/tmp/dir.d/list.xml"},  // a dot in a folder does not count
        {"list", mdlVars::kOutputText, "list.txt"},
    };
    // Path and kind are streamed because later rows still run after a mismatch and the message
    // must identify the row.
    for (const Case& c : cases) {
        EXPECT_EQ(mdlPrintText::OutputFileExtensionRule(c.path, c.kind), c.expected) << c.path << " " << c.kind;
    }
}

}  // namespace
