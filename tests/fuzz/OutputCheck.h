// Rules every written listing keeps, whatever the names in it: no control characters but
// tabs and CR LF line ends (a newline in a name is written as "?"), and in HTML and XML
// every "&" starts a character reference, every "<" a tag, and the text is valid UTF-8;
// in CSV every line reads as fields of RFC 4180 (";" between them): a double quote only
// in a field enclosed in double quotes, doubled there; in CSV and tab-delimited text no
// field begins like a spreadsheet formula; in JSON the text is valid UTF-8, every string
// ends and every object and array is closed.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/Utf8.h"
#include "settings/RunState.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace kartolin;

namespace fuzzsupport {

// A field that a spreadsheet would take as a formula.
inline bool LooksLikeAFormula(std::string_view field) {
    return !field.empty() && std::string_view("=+-@").find(field.front()) != std::string_view::npos;
}

inline void CheckUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const platform::utf8::CodePoint c = platform::utf8::Decode(text, i);
        Check(c.value < 0xD800 || c.value > 0xDFFF, "invalid UTF-8", text.substr(i > 40 ? i - 40 : 0, 80));
        i += c.length;
    }
}

// The structure of a JSON document, outside its strings: brackets that match and strings
// that end, one document.
inline void CheckJsonStructure(std::string_view text) {
    std::string open;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') inString = true;
        if (c == '{' || c == '[') open.push_back(c);
        if (c == '}' || c == ']') {
            Check(!open.empty() && open.back() == (c == '}' ? '{' : '['), "a JSON bracket that does not match",
                  text.substr(i > 40 ? i - 40 : 0, 80));
            open.pop_back();
            if (open.empty()) Check(text.substr(i + 1) == "\r\n", "text after the JSON document", text.substr(i));
        }
    }
    Check(!inString && open.empty(), "an unfinished JSON document",
          text.substr(text.size() > 80 ? text.size() - 80 : 0));
}

inline void CheckWrittenListing(std::string_view text, int outputKind) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            Check(i + 1 < text.size() && text[i + 1] == '\n', "a CR without LF", text.substr(i > 40 ? i - 40 : 0, 80));
        } else if (c == '\n') {
            Check(i > 0 && text[i - 1] == '\r', "an LF without CR", text.substr(i > 40 ? i - 40 : 0, 80));
        } else if (c == '\t') {
            // Tabs separate the fields of tab-delimited text; other kinds may indent with them.
        } else {
            Check(c >= 0x20 && c != 0x7F, "a control character in the output", text.substr(i > 40 ? i - 40 : 0, 80));
        }
    }
    if (outputKind == settings::kOutputCsv) {
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find("\r\n", start), text.size());
            const std::string_view line = text.substr(start, end - start);
            start = end + 2;
            for (std::size_t i = 0; i <= line.size();) {  // one field per pass
                if (i < line.size() && line[i] == '"') {
                    std::size_t j = i + 1;
                    for (;; ++j) {
                        Check(j < line.size(), "an unterminated quoted CSV field", line);
                        if (line[j] != '"') continue;
                        if (j + 1 < line.size() && line[j + 1] == '"') {
                            ++j;
                            continue;
                        }
                        break;
                    }
                    Check(j + 1 == line.size() || line[j + 1] == ';', "text after a quoted CSV field", line);
                    Check(!LooksLikeAFormula(line.substr(i + 1, j - i - 1)), "a quoted CSV field that is a formula",
                          line);
                    i = j + 2;
                } else {
                    const std::size_t next = std::min(line.find(';', i), line.size());
                    Check(line.substr(i, next - i).find('"') == std::string_view::npos,
                          "a double quote in an unquoted CSV field", line);
                    Check(!LooksLikeAFormula(line.substr(i, next - i)), "a CSV field that is a formula", line);
                    i = next + 1;
                }
            }
        }
    }
    if (outputKind == settings::kOutputTabDelimited) {
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find_first_of("\t\r", start), text.size());
            Check(!LooksLikeAFormula(text.substr(start, end - start)), "a tab-delimited field that is a formula",
                  text.substr(start, std::min<std::size_t>(80, end - start)));
            start = end + (end < text.size() && text[end] == '\r' ? 2 : 1);
        }
    }
    if (outputKind == settings::kOutputJson) {
        CheckUtf8(text);
        CheckJsonStructure(text);
        return;
    }
    if (outputKind != settings::kOutputHtml && outputKind != settings::kOutputXml) return;
    CheckUtf8(text);
    for (std::size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i + 1)) {
        const std::string_view rest = text.substr(i + 1);
        const bool reference = rest.starts_with("amp;") || rest.starts_with("lt;") || rest.starts_with("gt;") ||
                               rest.starts_with("quot;") || rest.starts_with("apos;") || rest.starts_with("#") ||
                               rest.starts_with("nbsp;");
        Check(reference, "a bare \"&\" in markup", text.substr(i > 40 ? i - 40 : 0, 80));
    }
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        const char next = i + 1 < text.size() ? text[i + 1] : ' ';
        const bool tag =
            (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!' || next == '?';
        Check(tag, "a bare \"<\" in markup", text.substr(i > 40 ? i - 40 : 0, 80));
    }
}

}  // namespace fuzzsupport
