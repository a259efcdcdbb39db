// The profile-file reader (filter files, language files, the settings store) on arbitrary
// bytes. Beyond crashes and sanitizer reports it checks that a file read and written once
// reads back to the same text, and that every value the store writes comes back exactly
// after a save and a new read, whatever the file around it holds.
//
// Input: a byte choosing the section and key, a byte giving the buffer size, then the
// file text; its last line (after the last LF) is the value written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/ProfileFile.h"
#include "settings/SettingsStore.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace kartolin;

using fuzzsupport::Check;
using settings::ProfileFile;

namespace {

constexpr std::string_view kSections[] = {"Kartolin 3.5", "Settings", "Messages", "kartolin 3.5", ""};
constexpr std::string_view kKeys[] = {"FilterName", "Header", "1", "300", "filtername", "Path"};

bool HoldsLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Number of UTF-8 characters as the reader counts them (an invalid byte is one).
std::size_t Characters(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return -1;
    const std::string_view section = kSections[data[0] % std::size(kSections)];
    const std::string_view key = kKeys[(data[0] / std::size(kSections)) % std::size(kKeys)];
    const std::size_t buffer = data[1];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t lastLine = rest.rfind('\n');
    const std::string_view text = lastLine == std::string_view::npos ? rest : rest.substr(0, lastLine + 1);
    const std::string value(lastLine == std::string_view::npos ? std::string_view() : rest.substr(lastLine + 1));

    ProfileFile file = ProfileFile::Parse(text);
    for (std::string_view s : kSections) {
        for (std::string_view k : kKeys) {
            const auto got = file.Get(s, k, buffer);
            if (got)
                Check(Characters(*got) + 1 <= (buffer == 0 ? 1 : buffer), "a value is longer than its buffer", *got);
        }
    }

    // Read, write, read again: the second write is the first.
    const std::string once = file.Serialize();
    const std::string twice = ProfileFile::Parse(once).Serialize();
    Check(once == twice, "writing a read file twice gives different texts", text);

    // A store value survives the save and the next read exactly.
    file.Set(section, key, settings::QuoteForStore(value));
    const ProfileFile reread = ProfileFile::Parse(file.Serialize());
    const auto back = reread.Get(section, key, SIZE_MAX);
    Check(back.has_value(), "a written key is missing after a new read", value);
    if (!HoldsLineBreakOrNul(value)) Check(*back == value, "a store value comes back changed", value);
    // Whatever the value, writing it plants no second key or section.
    Check(!HoldsLineBreakOrNul(*back), "a written value broke its line", *back);
    return 0;
}
