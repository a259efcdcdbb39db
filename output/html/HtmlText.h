// Text as it goes into an HTML or XML listing, and the anchor names that link a
// subdirectory row to the table of that subdirectory.
//
// Every text a listing writes into mark-up passes through AppendEscaped: a file named
// "a&b", "<b>x</b>" or "it's" must neither break the document nor add elements to it, a
// name that is not valid UTF-8 must not make the file unreadable to a parser, and a
// control character (a newline in a name) must not break its line.
#pragma once

#include <string>
#include <string_view>

namespace kartolin::output {

enum class MarkupContext {
    kText,       // element content: "&", "<", ">" escaped
    kAttribute,  // attribute value: also both quote characters
};

// Appends the text made safe for the context: each byte that does not belong to a valid
// UTF-8 sequence becomes U+FFFD, as do the non-characters U+FFFE and U+FFFF (no XML
// document may hold them); control characters (0x00-0x1F, 0x7F) become "?"; then "&"
// becomes "&amp;", "<" "&lt;", ">" "&gt;", and in attribute values '"' "&quot;" and
// "'" "&#39;".
void AppendEscaped(std::string& out, std::string_view text, MarkupContext context = MarkupContext::kText);

// The text as element content (see AppendEscaped).
std::string HtmlEscape(std::string_view text);
// The text as an attribute value (see AppendEscaped).
std::string HtmlEscapeAttribute(std::string_view text);

// The anchor of a directory's table: AddBackslash(AddBackslash(path) + name) with every
// byte outside the unreserved characters of a URI (letters, digits, "-", ".", "_", "~")
// and "/" written as "%" and two upper-case hex digits; letters keep their case, so
// "Photos" and "photos" get anchors of their own (on Windows, where they are one
// directory, the anchor is in lower case). A browser finds such a fragment as it is
// written. A subdirectory row links to HtmlAnchorName(parent, name), which is the anchor
// its own heading carries, HtmlAnchorName(subdirectory path, ""). The result holds nothing
// that needs escaping in an attribute value.
std::string HtmlAnchorName(std::string_view path, std::string_view name);

}  // namespace kartolin::output
