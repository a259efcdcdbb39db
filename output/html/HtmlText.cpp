/*
 * Makes arbitrary text fit for mark-up and derives anchor names from paths. AppendEscaped does the
 * escaping in one pass over the bytes, and the two escape functions only choose its context.
 * Anchors are percent-encoded instead.
 */
#include "output/html/HtmlText.h"

#include "platform/Locale.h"
#include "platform/Paths.h"
#include "text/FileRoutines.h"
#include "platform/Utf8.h"

namespace kartolin::output {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Decode() marks a byte outside any valid sequence as 0xDC00 + byte, a value valid
// UTF-8 never yields.
constexpr bool IsInvalidByte(const platform::utf8::CodePoint& cp) {
    // Bytes below 0x80 never reach Decode here, so the marks start at 0xDC80: a lone byte 0xE9
    // comes back as 0xDCE9 with length 1.
    return cp.length == 1 && cp.value >= 0xDC80 && cp.value <= 0xDCFF;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text, MarkupContext context) {
    const bool attribute = context == MarkupContext::kAttribute;
    std::size_t i = 0;
    while (i < text.size()) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the ASCII test
        // below; the cast prevents that.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"':
                    if (attribute)
                        out += "&quot;";
                    else
                        out += '"';
                    break;
                case '\'':
                    if (attribute)
                        out += "&#39;";
                    else
                        out += '\'';
                    break;
                // Tab, carriage return and line feed fall under this rule too.
                default: out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c); break;
            }
            ++i;
            continue;
        }
        const platform::utf8::CodePoint cp = platform::utf8::Decode(text, i);
        if (IsInvalidByte(cp) || cp.value == 0xFFFE || cp.value == 0xFFFF) {
            out += kReplacementCharacter;
        } else {
            // A valid sequence is copied with its original bytes, and the index then moves past
            // the whole of it.
            out.append(text.substr(i, cp.length));
        }
        i += cp.length;
    }
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text, MarkupContext::kText);
    return out;
}

std::string HtmlEscapeAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text, MarkupContext::kAttribute);
    return out;
}

std::string HtmlAnchorName(std::string_view path, std::string_view name) {
    std::string full = text::AddBackslash(path);
    full += name;
    // The closing separator makes both ways of naming a directory agree: path "/a" with name "b"
    // and path "/a/b" with an empty name both give "/a/b/".
    full = text::AddBackslash(full);
    // Windows names are the same in any case, and a row shows its name in display case
    // while the walk goes by the name as enumerated: there the anchor is in lower case.
    if (platform::kWindowsPaths) full = platform::ToLower(full);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(full.size() + 8);
    for (const char c : full) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~' || byte == '/';
        if (unreserved) {
            encoded += c;
        } else {
            // Encoding goes byte by byte, not by character: a space becomes "%20", and "é", two
            // bytes in UTF-8, becomes "%C3%A9".
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace kartolin::output
