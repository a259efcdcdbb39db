// The name-pattern matcher of the entry filter and the plain wildcards of path
// components, on arbitrary names and patterns. libFuzzer's -timeout catches a match
// that backtracks exponentially; the checks are rules every matcher must keep.
// Input: the name, a NUL byte, the pattern.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/Pattern.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace kartolin;

using fuzzsupport::Check;
using text::FitsPattern;
using text::FitsWildcard;

namespace {

bool HoldsAny(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = text.find('\0');
    const std::string name(text.substr(0, nul));
    const std::string pattern(nul == std::string_view::npos ? std::string_view() : text.substr(nul + 1));

    const bool fits = FitsPattern(name, pattern);
    (void)FitsWildcard(name, pattern, true);
    (void)FitsWildcard(name, pattern, false);
    (void)text::HasWildcards(pattern);

    Check(FitsPattern(name, "*"), "\"*\" does not fit a name", name);
    Check(FitsPattern(name, "**"), "\"**\" does not fit a name", name);
    if (fits) {
        Check(FitsPattern(name, "*" + pattern), "a fitting pattern stops fitting behind \"*\"", pattern);
        Check(FitsPattern(name, pattern + "*"), "a fitting pattern stops fitting before \"*\"", pattern);
    }
    if (!HoldsAny(name, "*?#[")) {
        Check(FitsPattern(name, name), "a plain name does not fit itself", name);
        Check(FitsPattern("x" + name + "y", "*" + name + "*"), "\"*name*\" does not fit a longer name", name);
    }
    if (!HoldsAny(name, "*?")) {
        Check(FitsWildcard(name, name, false), "a plain name does not fit itself as a wildcard", name);
        Check(FitsWildcard(name, name, true), "a plain name does not fit itself ignoring case", name);
    }
    return 0;
}
