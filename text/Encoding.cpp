/*
 * Turns text bytes of several encodings into UTF-8. For file text a byte order mark decides first:
 * UTF-16 is converted unit by unit, and all else is tested for valid UTF-8. Bytes that pass are
 * kept as they are; the rest go through the ANSI code page or, where there is none, Windows-1252.
 * Text that is not from a file takes the same path without the look at the mark. No function here
 * keeps state between calls.
 */
#include "text/Encoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/Locale.h"
#include "platform/Utf8.h"

namespace kartolin::text {

namespace {

// Writes one code point in one to four bytes; 0x20AC becomes E2 82 AC. Surrogates are not filtered
// here, so Utf16ToUtf8 replaces them before it calls.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// 0x80..0x9F of Windows-1252; the undefined 0x81, 0x8D, 0x8F, 0x90 and 0x9D stay C1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

ByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return ByteOrderMark::Utf8;
    if (bytes.starts_with("\xFF\xFE")) return ByteOrderMark::Utf16LittleEndian;
    if (bytes.starts_with("\xFE\xFF")) return ByteOrderMark::Utf16BigEndian;
    return ByteOrderMark::None;
}

std::size_t ByteOrderMarkLength(ByteOrderMark mark) {
    switch (mark) {
        case ByteOrderMark::None: return 0;
        case ByteOrderMark::Utf8: return 3;
        case ByteOrderMark::Utf16LittleEndian:
        case ByteOrderMark::Utf16BigEndian: return 2;
    }
    return 0;
}

// Expects the bytes after the byte order mark. An odd last byte is ignored, since a unit needs
// two.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half of a pair carries ten bits above 0x10000: D83D DE00 gives 0x10000 +
                // (0x3D << 10) + 0x200 = 0x1F600. The extra step of two below skips the low half,
                // which the loop would otherwise read again.
                AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner has no valid UTF-8 form and becomes U+FFFD. Only that
        // unit is consumed, so the one after it is still read normally.
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : char32_t{u});
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Plain ASCII, the most of most texts: eight bytes at a time.
        std::uint64_t word = 0;
        if (pos + sizeof word <= bytes.size()) {
            // memcpy, because the position need not be aligned for a 64-bit read.
            std::memcpy(&word, bytes.data() + pos, sizeof word);
            // The mask picks the top bit of each of the eight bytes; zero means that all are
            // ASCII, whatever the byte order of the machine.
            if ((word & 0x8080808080808080ULL) == 0) {
                pos += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const platform::utf8::CodePoint c = platform::utf8::Decode(bytes, pos);
        // A length of 1 on a byte from 0x80 up is taken as the decoder's sign of a malformed
        // sequence, as valid ones there have at least two bytes.
        if (c.length == 1 && static_cast<unsigned char>(bytes[pos]) >= 0x80) return false;
        pos += c.length;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0x80 && b <= 0x9F) {
            AppendUtf8(out, kHigh[b - 0x80]);
        } else {
            // Outside 0x80..0x9F the byte equals its code point: 0xE9 becomes C3 A9.
            AppendUtf8(out, b);
        }
    }
    return out;
}

namespace {

// Bytes that are not UTF-8: read in the ANSI code page (Windows), else as Windows-1252.
std::string AnsiToUtf8(std::string_view bytes) {
    if (std::optional<std::string> ansi = platform::FromAnsiCodePage(bytes)) return *std::move(ansi);
    return Windows1252ToUtf8(bytes);
}

}  // namespace

// UTF-8 wins whenever the bytes allow it, so C3 A9 stays one letter even if an ANSI text meant
// two.
std::string Utf8OrAnsi(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return AnsiToUtf8(bytes);
}

// The temporary string selects the overload below; passing the view itself would call this
// function again without end.
std::string FileTextToUtf8(std::string_view bytes) { return FileTextToUtf8(std::string(bytes)); }

std::string FileTextToUtf8(std::string&& bytes) {
    switch (ByteOrderMarkOf(bytes)) {
        case ByteOrderMark::Utf16LittleEndian: return Utf16ToUtf8(std::string_view(bytes).substr(2), false);
        case ByteOrderMark::Utf16BigEndian: return Utf16ToUtf8(std::string_view(bytes).substr(2), true);
        // The UTF-8 mark is not cut off: its three bytes are valid UTF-8 and stay at the front of
        // the result.
        case ByteOrderMark::Utf8:
        case ByteOrderMark::None: break;
    }
    if (IsValidUtf8(bytes)) return std::move(bytes);  // already as it is kept
    return AnsiToUtf8(bytes);
}

}  // namespace kartolin::text
