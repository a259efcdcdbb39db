/*
 * Copies text for a terminal, putting "?" for each control character and invalid byte, so ESC
 * followed by "[2J" becomes "?[2J".
 */
#include "text/TerminalText.h"

#include "platform/Utf8.h"

namespace kartolin::text {

std::string TerminalSafe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const platform::utf8::CodePoint c = platform::utf8::Decode(text, pos);
        // The length and raw byte tests tie the 0xDC00 to 0xDCFF range to single undecodable
        // bytes.
        const bool invalid =
            c.value >= 0xDC00 && c.value <= 0xDCFF && c.length == 1 && static_cast<unsigned char>(text[pos]) >= 0x80;
        if (c.value < 0x20 || c.value == 0x7F || (c.value >= 0x80 && c.value <= 0x9F) || invalid) {
            safe += '?';
        } else {
            safe.append(text.substr(pos, c.length));
        }
        pos += c.length;
    }
    return safe;
}

}  // namespace kartolin::text
