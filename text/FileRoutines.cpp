/*
 * Trims, splits, joins and repeats byte strings, does small arithmetic, and tests whether a path
 * leads to a visible file. The text functions keep no state and return new strings. FileExists
 * builds on them: it takes the last component with FileNamePart, asks for the attributes directly
 * when that holds no wildcard, and otherwise reads the parent directory until an entry matches.
 */
#include "text/FileRoutines.h"

#include <cmath>

#include "platform/Attributes.h"
#include "platform/Directory.h"
#include "platform/Paths.h"
#include "text/Pattern.h"

namespace kartolin::text {

namespace {

constexpr char kSeparator = platform::kSeparator;

// Hidden, system and directory entries do not count as existing files.
bool CountsAsFile(uint32_t attributes) {
    return (attributes & (platform::kAttrHidden | platform::kAttrSystem | platform::kAttrDirectory)) == 0;
}

}  // namespace

std::string StripNull(std::string_view text) {
    // With no NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string AddBackslash(std::string_view text) {
    std::string out(text);
    // The empty test has to come first, since back() is undefined on an empty string.
    if (out.empty() || out.back() != kSeparator) out += kSeparator;
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    // An empty find would hit at pos again and again, so the loop below would never advance.
    if (find.empty()) return std::string(text);  // nothing to look for
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // Resuming after the hit keeps matches from overlapping: "aa" replaced by "b" in "aaa" gives
    // "ba".
    for (std::size_t hit; (hit = text.find(find, pos)) != std::string_view::npos; pos = hit + find.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
    }
    out.append(text.substr(pos));
    return out;
}

std::string FileExtension(std::string_view name) {
    const std::string cut = StripNull(name);
    const std::size_t dot = cut.rfind('.');
    // A name without a dot comes back whole ("README"), one ending in a dot gives "".
    return dot == std::string::npos ? cut : cut.substr(dot + 1);
}

std::string FileNamePart(std::string_view path) {
    const std::size_t slash = path.rfind(kSeparator);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ParentPath(std::string_view path) {
    const std::size_t slash = path.rfind(kSeparator);
    // Both "a" and "/a" give "", so the result alone does not tell a root entry from a bare name.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::size_t LastInStr(std::string_view text, std::string_view part) {
    if (part.empty()) return 0;
    const std::size_t hit = text.rfind(part);
    return hit == std::string_view::npos ? 0 : hit + 1;
}

int64_t PositiveMod(int64_t x, int64_t m) {
    if (m <= 0) return 0;  // no such residue; keeps the division defined
    // % takes the sign of x: -7 % 5 is -2, and adding 5 gives 3.
    const int64_t r = x % m;
    return r < 0 ? r + m : r;
}

std::string RepeatText(int64_t n, std::string_view text) {
    std::string out;
    if (n <= 0 || text.empty()) return out;
    out.reserve(static_cast<std::size_t>(n) * text.size());
    for (int64_t i = 0; i < n; ++i) out.append(text);
    return out;
}

bool FileExists(const std::string& path) {
    const std::string name = FileNamePart(path);
    // A path ending in the separator has no last component and counts as no file.
    if (name.empty()) return false;
    if (!text::HasWildcards(name)) {
        const auto entry = platform::StatPath(path);
        return entry.ok() && CountsAsFile(entry->attributes);
    }
    const std::size_t slash = path.rfind(kSeparator);
    const std::string directory = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string(1, kSeparator)
                                                             : path.substr(0, slash);
    auto reader = platform::DirectoryReader::Open(directory);
    if (!reader.ok()) return false;
    platform::DirEntry entry;
    while (reader->Next(entry)) {
        // Names on this platform are case-sensitive, and so is this match.
        if (CountsAsFile(entry.attributes) && text::FitsWildcard(entry.name, name, false)) return true;
    }
    return false;
}

double RoundToStep(double value, double step, int mode) {
    if (step == 0) return value;  // no multiples to round to
    // Computed in single precision, the addend too.
    const float addend = mode == 1 ? 0.99999f : mode == 2 ? 0.5f : 0.0f;
    // For value 7 and step 5 the quotient is 1.4: mode 1 floors 2.39999 to 2 and gives 10, mode 2
    // floors 1.9 to 1 and gives 5.
    const float steps = std::floor(static_cast<float>(value) / static_cast<float>(step) + addend);
    return static_cast<double>(steps * static_cast<float>(step));
}

}  // namespace kartolin::text
