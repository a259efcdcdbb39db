// The matcher walks name and pattern with two positions and remembers only the last "*"
// seen: every other element of the pattern fits exactly one character, so retrying from
// the last star with one more character swallowed finds every match.
#include "text/Pattern.h"

#include <string>

#include "platform/Locale.h"
#include "platform/Utf8.h"

namespace kartolin::text {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

class Matcher {
public:
    Matcher(std::string_view name, std::string_view pattern, bool fullSyntax, bool foldAscii)
        : name_(name), pattern_(pattern), fullSyntax_(fullSyntax), foldAscii_(foldAscii) {}

    bool Run() const {
        std::size_t p = 0;
        std::size_t n = 0;
        std::size_t starP = kNone;  // pattern position just after the last star
        std::size_t starN = 0;      // name position that star's run ends at
        while (n < name_.size()) {
            if (p < pattern_.size() && pattern_[p] == '*') {
                while (p < pattern_.size() && pattern_[p] == '*') ++p;
                starP = p;
                starN = n;
                continue;
            }
            if (p < pattern_.size()) {
                if (const std::size_t used = MatchOne(p, n)) {
                    p += used;
                    n += platform::utf8::LengthAt(name_, n);
                    continue;
                }
            }
            if (starP == kNone) return false;
            starN += platform::utf8::LengthAt(name_, starN);
            n = starN;
            p = starP;
        }
        while (p < pattern_.size() && pattern_[p] == '*') ++p;
        return p == pattern_.size();
    }

private:
    char32_t Fold(char32_t c) const { return foldAscii_ && c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }
    char32_t NameChar(std::size_t n) const { return Fold(platform::utf8::Decode(name_, n).value); }

    // The element of the pattern at p (not a star) against the name's character at n:
    // the number of pattern bytes it takes when it fits, 0 when it does not.
    std::size_t MatchOne(std::size_t p, std::size_t n) const {
        const char c = pattern_[p];
        if (c == '?') return 1;
        if (fullSyntax_ && c == '#') return name_[n] >= '0' && name_[n] <= '9' ? 1 : 0;
        if (fullSyntax_ && c == '[') {
            if (const std::size_t used = MatchBracket(p, NameChar(n)); used != kNone) return used;
            // An unclosed bracket is an ordinary "[".
        }
        const platform::utf8::CodePoint expected = platform::utf8::Decode(pattern_, p);
        return Fold(expected.value) == NameChar(n) ? expected.length : 0;
    }

    // A bracket expression at p against one character: the bytes it takes when it fits,
    // 0 when it does not, kNone when it has no closing "]".
    std::size_t MatchBracket(std::size_t p, char32_t c) const {
        std::size_t first = p + 1;
        const bool negate = first < pattern_.size() && pattern_[first] == '!';
        if (negate) ++first;
        if (first >= pattern_.size()) return kNone;
        const std::size_t close = pattern_.find(']', pattern_[first] == ']' ? first + 1 : first);
        if (close == kNone) return kNone;
        bool found = false;
        for (std::size_t q = first; q < close && !found;) {
            const platform::utf8::CodePoint low = platform::utf8::Decode(pattern_, q);
            q += low.length;
            if (q + 1 < close && pattern_[q] == '-') {
                const platform::utf8::CodePoint high = platform::utf8::Decode(pattern_, q + 1);
                q += 1 + high.length;
                found = Fold(low.value) <= c && c <= Fold(high.value);
            } else {
                found = Fold(low.value) == c;
            }
        }
        return found != negate ? close + 1 - p : 0;
    }

    std::string_view name_;
    std::string_view pattern_;
    bool fullSyntax_;
    bool foldAscii_;
};

bool Fits(std::string_view name, std::string_view pattern, bool fullSyntax, bool ignoreCase) {
    if (!ignoreCase || (platform::utf8::IsAscii(name) && platform::utf8::IsAscii(pattern))) {
        return Matcher(name, pattern, fullSyntax, ignoreCase).Run();
    }
    const std::string lowerName = platform::ToLower(name);
    const std::string lowerPattern = platform::ToLower(pattern);
    return Matcher(lowerName, lowerPattern, fullSyntax, true).Run();
}

}  // namespace

bool FitsPattern(std::string_view name, std::string_view pattern) { return Fits(name, pattern, true, true); }

bool FitsWildcard(std::string_view name, std::string_view pattern, bool ignoreCase) {
    return Fits(name, pattern, false, ignoreCase);
}

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace kartolin::text
