// Captions that double as listing headings print without their access-key markers.
#include <gtest/gtest.h>

#include "lang/MessageTable.h"

using namespace kartolin;
using lang::Msg;

namespace {

// Checks that a single "&" before another character is dropped and "&&" becomes one "&", first on
// plain strings and then on a whole table through ListingTexts. Texts without a marker come
// through unchanged.
TEST(ListingTexts, AccessKeyMarkersAreRemoved) {
    struct Case {
        const char* caption;
        const char* plain;
    } cases[] = {
        {"&Name", "Name"},
        {"&MS-DOS Name", "MS-DOS Name"},
        {"Fo&rmat", "Format"},
        {"Tom && Jerry", "Tom & Jerry"},
        {"Size", "Size"},
        {"trailing &", "trailing &"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(lang::WithoutAccessKeys(c.caption), c.plain) << c.caption;

    lang::MessageTable table;
    table.at(Msg::ColumnName) = "&Name";
    table.at(Msg::NoFindWindowOpen) = "No Find window is open.";
    const auto plain = lang::ListingTexts(table);
    EXPECT_EQ(plain[Msg::ColumnName], "Name");
    EXPECT_EQ(plain[Msg::NoFindWindowOpen], "No Find window is open.");
    // Entry 57 is not set above, so its placeholder must survive the conversion.
    EXPECT_EQ(plain[57], "**57**");
}

}  // namespace
