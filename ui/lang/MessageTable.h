// The 301 numbered texts of the program, filled once from the language file (with the
// English file as fallback) and read everywhere by number.
#pragma once

#include <array>
#include <string>

namespace mdlVars {

inline constexpr int kMessageCount = 301;

class MessageTable {
public:
    MessageTable();  // every entry holds its placeholder "**n**"

    const std::string& operator[](int index) const { return texts_.at(static_cast<std::size_t>(index)); }
    std::string& at(int index) { return texts_.at(static_cast<std::size_t>(index)); }

private:
    std::array<std::string, kMessageCount> texts_;
};

}  // namespace mdlVars

namespace mdlVars {

// The caption without its access-key markers: "&Name" gives "Name", "&&" gives "&".
std::string WithoutAccessKeys(const std::string& caption);

// The texts as listings print them: every entry without access-key markers, so that the
// captions that double as column headings ("&Name") print as plain words.
MessageTable ListingTexts(const MessageTable& messages);

}  // namespace mdlVars
