// Walking UTF-8 text one character (code point) at a time. A byte that does not start a
// valid, shortest-form sequence counts as one character of its own, so every text can be
// measured and cut without losing or inventing bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kartolin::platform::utf8 {

// One decoded character: its value and the number of bytes it takes. An invalid byte b
// decodes to 0xDC00 + b (a surrogate, which valid UTF-8 never yields) with length 1.
struct CodePoint {
    char32_t value;
    std::size_t length;
};

// The character that starts at byte `pos` (pos < text.size()).
constexpr CodePoint Decode(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    const CodePoint invalid{char32_t{0xDC00} + lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;  // allowed range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return invalid;
    }
    if (text.size() - pos < length) return invalid;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return invalid;
        value = (value << 6) | (next & 0x3Fu);
    }
    return {value, length};
}

// The number of bytes of the character at `pos`.
constexpr std::size_t LengthAt(std::string_view text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : Decode(text, pos).length;
}

// The number of characters in the text.
constexpr std::size_t Count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += LengthAt(text, pos)) ++count;
    return count;
}

// The byte offset just after the first `count` characters (text.size() when it has fewer).
constexpr std::size_t OffsetOf(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (; pos < text.size() && count > 0; --count) pos += LengthAt(text, pos);
    return pos;
}

// True for a character that Decode produced from an invalid byte.
constexpr bool IsInvalid(CodePoint cp) { return cp.value >= 0xDC80 && cp.value <= 0xDCFF && cp.length == 1; }

// Appends the UTF-8 form of a code point.
inline void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace kartolin::platform::utf8
