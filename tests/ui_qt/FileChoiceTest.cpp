// The Save dialog's file types and the output kinds they stand for, both ways.
#include <gtest/gtest.h>

#include "settings/RunState.h"
#include "ui/FileChoice.h"

using namespace kartolin;

namespace {

TEST(FileChoice, EachFileTypeIsAnOutputKindAndBack) {
    struct Case {
        int type;  // position in the dialog's list of types
        int32_t kind;
    } cases[] = {
        {0, settings::kOutputText}, {1, settings::kOutputTabDelimited}, {2, settings::kOutputHtml},
        {3, settings::kOutputCsv},  {4, settings::kOutputXml},          {5, settings::kOutputPdf},
        {6, settings::kOutputJson},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::OutputKindOfType(c.type), c.kind) << c.type;
        EXPECT_EQ(ui::TypeOfOutputKind(c.kind), c.type) << c.kind;
    }
    EXPECT_EQ(ui::OutputKindOfType(99), settings::kOutputText);  // no such type: text
}

}  // namespace
