// The message table before loading: every entry holds its placeholder.
#include "lang/MessageTable.h"

#include <charconv>

namespace kartolin::lang {

MessageTable::MessageTable() {
    for (int n = 0; n < kMessageCount; ++n) {
        char placeholder[16] = "**";
        // The last two bytes stay free for the closing asterisks, and to_chars adds no null, so
        // `end` marks where the text stops: 7 becomes "**7**".
        char* end = std::to_chars(placeholder + 2, placeholder + sizeof placeholder - 2, n).ptr;
        *end++ = '*';
        *end++ = '*';
        texts_[static_cast<std::size_t>(n)].assign(placeholder, end);
    }
}

}  // namespace kartolin::lang

namespace kartolin::lang {

std::string WithoutAccessKeys(const std::string& caption) {
    if (caption.find('&') == std::string::npos) return caption;
    std::string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A single "&" at the very end has nothing after it to keep, so it stays itself: "Save&"
        // remains "Save&".
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // keep what follows; "&&" keeps one "&"
        plain.push_back(caption[i]);
    }
    return plain;
}

MessageTable ListingTexts(const MessageTable& messages) {
    // Working on a copy leaves the caller's table with its markers; entries without "&" are not
    // rebuilt.
    MessageTable plain = messages;
    for (int i = 0; i < kMessageCount; ++i) {
        if (plain[i].find('&') != std::string::npos) plain.at(i) = WithoutAccessKeys(plain[i]);
    }
    return plain;
}

}  // namespace kartolin::lang
