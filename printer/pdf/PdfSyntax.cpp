/*
 * Appends PDF tokens to a string the caller owns, so that a page or a font map grows in one
 * buffer. The numbers and glyph strings go into page content, and ToUnicodeMap builds on the hex
 * helpers to write a whole CMap.
 */
#include "printer/pdf/PdfSyntax.h"

#include <charconv>
#include <cmath>

namespace kartolin::printer::pdf {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Writes the low 16 bits only; larger code points must be split into surrogates first, as
// AppendUtf16Hex does.
void AppendHex4(std::string& out, uint32_t value) {
    out += kHex[(value >> 12) & 0xF];
    out += kHex[(value >> 8) & 0xF];
    out += kHex[(value >> 4) & 0xF];
    out += kHex[value & 0xF];
}

}  // namespace

void AppendNumber(std::string& out, double value) {
    // Works on whole hundredths, since PDF numbers have no exponent form. 12.05 becomes 1205 and
    // then "12", ".", "0" and "5"; -0.004 rounds to 0 and loses its sign. The value must be finite
    // and its hundredths must fit a long long.
    long long hundredths = std::llround(value * 100);
    if (hundredths < 0) {
        // The sign is written separately because the integer part of -0.25 is 0 and would not show
        // it.
        out += '-';
        hundredths = -hundredths;
    }
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, hundredths / 100);
    (void)ec;  // the buffer holds any long long
    out.append(buffer, end);
    const long long fraction = hundredths % 100;
    if (fraction != 0) {
        out += '.';
        out += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
    }
}

void AppendGlyphString(std::string& out, const uint32_t* glyphs, std::size_t count) {
    out += '(';
    for (std::size_t i = 0; i < count; ++i) {
        // High byte first. Glyph 0x0028 gives a zero byte and then an escaped parenthesis; other
        // bytes go out raw, so the result is binary and not text.
        for (const auto byte : {static_cast<unsigned char>(glyphs[i] >> 8), static_cast<unsigned char>(glyphs[i])}) {
            switch (byte) {
                case '(': out += "\\("; break;
                case ')': out += "\\)"; break;
                case '\\': out += "\\\\"; break;
                case '\r': out += "\\r"; break;  // a reader would turn a bare CR into LF
                case '\n': out += "\\n"; break;
                default: out += static_cast<char>(byte); break;
            }
        }
    }
    out += ')';
}

void AppendUtf16Hex(std::string& out, std::u32string_view text) {
    for (char32_t c : text) {
        // Lone surrogates and values beyond Unicode have no UTF-16 form and become the replacement
        // character.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
            const uint32_t v = c - 0x10000;
            AppendHex4(out, 0xD800 + (v >> 10));
            AppendHex4(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendHex4(out, c);
        }
    }
}

std::string ToUnicodeMap(const std::vector<std::pair<uint32_t, std::u32string>>& texts) {
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most 100 entries to a block.
    for (std::size_t start = 0; start < texts.size(); start += 100) {
        // 250 entries make blocks of 100, 100 and 50, each headed by its own count.
        const std::size_t end = std::min(texts.size(), start + 100);
        out += std::to_string(end - start) + " beginbfchar\n";
        for (std::size_t i = start; i < end; ++i) {
            out += '<';
            AppendHex4(out, texts[i].first);
            out += "> <";
            AppendUtf16Hex(out, texts[i].second);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

}  // namespace kartolin::printer::pdf
