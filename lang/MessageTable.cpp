// The message table before loading: every entry holds its placeholder.
#include "lang/MessageTable.h"

namespace kartolin::lang {

MessageTable::MessageTable() {
    for (int n = 0; n < kMessageCount; ++n) {
        texts_[static_cast<std::size_t>(n)] = "**" + std::to_string(n) + "**";
    }
}

}  // namespace kartolin::lang

namespace kartolin::lang {

std::string WithoutAccessKeys(const std::string& caption) {
    if (caption.find('&') == std::string::npos) return caption;
    std::string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // keep what follows; "&&" keeps one "&"
        plain.push_back(caption[i]);
    }
    return plain;
}

MessageTable ListingTexts(const MessageTable& messages) {
    MessageTable plain;
    for (int i = 0; i < kMessageCount; ++i) plain.at(i) = WithoutAccessKeys(messages[i]);
    return plain;
}

}  // namespace kartolin::lang
