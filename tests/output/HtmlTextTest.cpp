// Escaping of listing texts for HTML and XML, and the anchors that link rows to tables.
#include <gtest/gtest.h>

#include <string>

#include "output/html/HtmlText.h"
#include "text/FileRoutines.h"

using namespace kartolin;

namespace {

using output::HtmlAnchorName;
using output::HtmlEscape;
using output::HtmlEscapeAttribute;

const std::string kFffd = "\xEF\xBF\xBD";

struct EscapeCase {
    std::string input;
    std::string text;       // as element content
    std::string attribute;  // as an attribute value
};

TEST(HtmlEscape, Table) {
    const EscapeCase cases[] = {
        {"", "", ""},
        {"plain name.txt", "plain name.txt", "plain name.txt"},
        {"a&b", "a&amp;b", "a&amp;b"},
        {"<DIR>   ", "&lt;DIR&gt;   ", "&lt;DIR&gt;   "},
        // "&" first: an entity already in a name is shown as written, not decoded.
        {"&lt;&amp;", "&amp;lt;&amp;amp;", "&amp;lt;&amp;amp;"},
        {"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;", "&lt;b&gt;x&lt;/b&gt;"},
        {"it's \"q\"", "it's \"q\"", "it&#39;s &quot;q&quot;"},
        // Control characters become "?": a newline must not break a line of the listing.
        {"tab\there", "tab?here", "tab?here"},
        {"line\r\nbreak", "line??break", "line??break"},
        {std::string("nul\0x\x7F\x1F", 7), "nul?x??", "nul?x??"},
        // Valid UTF-8 stays as it is, up to four-byte sequences.
        {"Zürich Ærø 日本 \xF0\x9F\x93\x81", "Zürich Ærø 日本 \xF0\x9F\x93\x81", "Zürich Ærø 日本 \xF0\x9F\x93\x81"},
        {kFffd, kFffd, kFffd},
        // Every byte outside a valid sequence becomes one U+FFFD.
        {"a\xFF"
         "b",
         "a" + kFffd + "b", "a" + kFffd + "b"},
        {"Latin1 caf\xE9", "Latin1 caf" + kFffd, "Latin1 caf" + kFffd},
        {"cut \xE2\x82", "cut " + kFffd + kFffd, "cut " + kFffd + kFffd},
        {"overlong \xC0\xAF", "overlong " + kFffd + kFffd, "overlong " + kFffd + kFffd},
        {"surrogate \xED\xA0\x80", "surrogate " + kFffd + kFffd + kFffd, "surrogate " + kFffd + kFffd + kFffd},
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd, kFffd + kFffd + kFffd + kFffd},
        // U+FFFE and U+FFFF are valid UTF-8 but no XML document may hold them.
        {"\xEF\xBF\xBE\xEF\xBF\xBF", kFffd + kFffd, kFffd + kFffd},
        {"\xFF<\xFE", kFffd + "&lt;" + kFffd, kFffd + "&lt;" + kFffd},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(c.text, HtmlEscape(c.input)) << "input: " << c.input;
        EXPECT_EQ(c.attribute, HtmlEscapeAttribute(c.input)) << "input: " << c.input;
    }
}

TEST(HtmlEscape, AppendsToWhatIsThere) {
    std::string line = "<td>";
    output::AppendEscaped(line, "a<b");
    output::AppendEscaped(line, "'", output::MarkupContext::kAttribute);
    EXPECT_EQ("<td>a&lt;b&#39;", line);
}

struct AnchorCase {
    std::string path;
    std::string name;
    std::string anchor;
};

TEST(HtmlAnchorName, Table) {
    const AnchorCase cases[] = {
        {"/", "", "/"},
        {"/data/Listing", "", "/data/Listing/"},
        {"/data/Listing/", "", "/data/Listing/"},
        {"/data/Listing", "Sub", "/data/Listing/Sub/"},
        {"/data/Listing/", "Sub", "/data/Listing/Sub/"},
        // Case is kept: siblings that differ only in case have anchors of their own.
        {"/data", "Photos", "/data/Photos/"},
        {"/data", "photos", "/data/photos/"},
        // The unreserved characters and "/" stay; everything else is encoded, "'" as %27.
        {"/data", "a-b.c_d~e", "/data/a-b.c_d~e/"},
        {"/data", "My Dir's #1", "/data/My%20Dir%27s%20%231/"},
        {"/data", "C:\\Win Dir", "/data/C%3A%5CWin%20Dir/"},
        {"/data", "100% sure?", "/data/100%25%20sure%3F/"},
        {"/data", "a&b <x> \"q\"", "/data/a%26b%20%3Cx%3E%20%22q%22/"},
        {"/data", "x=1;y+2@z,(w)!*$", "/data/x%3D1%3By%2B2%40z%2C%28w%29%21%2A%24/"},
        // Every byte of a non-ASCII name, valid UTF-8 or not, and control characters.
        {"/DATA/ÄÖ", "é dir", "/DATA/%C3%84%C3%96/%C3%A9%20dir/"},
        {"/data", "bad\xFF", "/data/bad%FF/"},
        {"/data", "new\nline\x7F", "/data/new%0Aline%7F/"},
    };
    for (const AnchorCase& c : cases) {
        EXPECT_EQ(c.anchor, HtmlAnchorName(c.path, c.name)) << "path: " << c.path << " name: " << c.name;
    }
}

// A subdirectory row links to HtmlAnchorName(parent, name); the subdirectory's own heading
// carries HtmlAnchorName(its path, ""). The two must be the same text.
TEST(HtmlAnchorName, LinkEqualsTheHeadingOfTheSubdirectory) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data", "Sub"},     {"/data/", "Sub"},        {"/", "etc"},
        {"/data", "It's #1"}, {"/Mixed/Case", "UPPER"}, {"/data", "a&b <b>x</b>"},
        {"/data", "Zürich"},  {"/data", "bad\xFF"},     {"/data", "C:\\x"},
    };
    for (const auto& [parent, name] : cases) {
        const std::string child = text::AddBackslash(parent) + name;
        EXPECT_EQ(HtmlAnchorName(parent, name), HtmlAnchorName(child, "")) << child;
    }
}

}  // namespace
