// The 301 numbered texts of the program, filled once from the language file (with the
// English file as fallback) and read everywhere by number.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "lang/Msg.h"

namespace kartolin::lang {

inline constexpr int kMessageCount = 301;

class MessageTable {
public:
    MessageTable();  // every entry holds its placeholder "**n**"

    const std::string& operator[](Msg id) const { return (*this)[static_cast<int>(id)]; }
    std::string& at(Msg id) { return at(static_cast<int>(id)); }
    // By key number, for the language-file reader and for rows of consecutive texts.
    const std::string& operator[](int index) const { return texts_.at(static_cast<std::size_t>(index)); }
    std::string& at(int index) { return texts_.at(static_cast<std::size_t>(index)); }
    // The N texts first, first + 1, ... as one view.
    template <std::size_t N>
    std::span<const std::string, N> Range(Msg first) const {
        return std::span<const std::string, N>(&texts_.at(static_cast<std::size_t>(first)), N);
    }

private:
    std::array<std::string, kMessageCount> texts_;
};

}  // namespace kartolin::lang

namespace kartolin::lang {

// The two-character size units (bytes to terabytes) that sizes are shown with.
inline std::span<const std::string, 5> SizeUnits(const MessageTable& messages) {
    return messages.Range<5>(Msg::UnitBytes);
}

// The caption without its access-key markers: "&Name" gives "Name", "&&" gives "&".
std::string WithoutAccessKeys(const std::string& caption);

// The texts as listings print them: every entry without access-key markers, so that the
// captions that double as column headings ("&Name") print as plain words.
MessageTable ListingTexts(const MessageTable& messages);

}  // namespace kartolin::lang
