/*
 * Cuts and pads text by walking whole UTF-8 characters and turning character counts into byte
 * offsets. PrefixBytes does the walk, the cutting functions use the offset it returns, and
 * AppendSpaces fills what is left of a column.
 */
#include "text/Widths.h"

#include "platform/Utf8.h"
#include "text/FileRoutines.h"

namespace kartolin::text {

namespace {

// Byte offset of the end of the first n characters, and how many characters that is.
std::size_t PrefixBytes(std::string_view text, std::ptrdiff_t n, std::ptrdiff_t* counted) {
    std::size_t i = 0;
    std::ptrdiff_t k = 0;
    while (k < n && i < text.size()) {
        i += platform::utf8::LengthAt(text, i);
        ++k;
    }
    // k stays below n when the text runs out first; AppendPadCut turns that shortfall into
    // padding.
    if (counted) *counted = k;
    return i;
}

}  // namespace

std::size_t CountChars(std::string_view text) { return platform::utf8::Count(text); }

std::string_view FirstChars(std::string_view text, std::ptrdiff_t n) {
    if (n <= 0) return {};
    return text.substr(0, PrefixBytes(text, n, nullptr));
}

void AppendSpaces(std::string& out, std::ptrdiff_t n) {
    if (n > 0) out.append(static_cast<std::size_t>(n), ' ');
}

void AppendPadCut(std::string& out, std::string_view text, std::ptrdiff_t n) {
    if (n <= 0) return;
    std::ptrdiff_t counted = 0;
    out.append(text.substr(0, PrefixBytes(text, n, &counted)));
    AppendSpaces(out, n - counted);
}

void AppendRightAlign(std::string& out, std::string_view text, std::ptrdiff_t n) {
    if (n <= 0) return;
    const auto count = static_cast<std::ptrdiff_t>(CountChars(text));
    if (count <= n) {
        AppendSpaces(out, n - count);
        out.append(text);
    } else {
        // Skipping count - n characters keeps the tail: of five characters with n = 3, two are
        // skipped and the last three stay.
        out.append(text.substr(PrefixBytes(text, count - n, nullptr)));
    }
}

void MakePrintable(std::string& s, std::size_t from) {
    for (std::size_t i = from; i < s.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the < 0x20 test; the
        // cast keeps multi-byte characters intact.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) s[i] = '?';
    }
}

std::ptrdiff_t CharCount(float width) { return static_cast<std::ptrdiff_t>(RoundToNearest(width)); }

}  // namespace kartolin::text
