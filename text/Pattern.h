// Name patterns: the pattern language of the name filter, and the plain "*"/"?" wildcards
// that a path component may hold.
//
// FitsPattern ignores case (ASCII directly; other letters by lower-casing both texts
// once) and knows:
//   *        any run of characters, also none
//   ?        exactly one character (a UTF-8 code point)
//   #        exactly one digit 0-9
//   [abc]    one character of the list; [a-f] one of the range; [!abc] one not in the list
// Inside brackets "*", "?" and "#" stand for themselves, a "]" right after "[" or "[!"
// belongs to the list ("[]]" fits "]"), and a "-" first or last in the list is a plain
// "-". A range whose ends are reversed ([f-a]) holds nothing. A "[" without a closing "]"
// is an ordinary character: "a[b" fits only "a[b". The whole name must fit the whole
// pattern. Matching takes at most name length × pattern length steps (no exponential
// backtracking, whatever the stars).
#pragma once

#include <string_view>

namespace kartolin::text {

bool FitsPattern(std::string_view name, std::string_view pattern);

// Only "*" and "?" are wildcards; every other character stands for itself.
bool FitsWildcard(std::string_view name, std::string_view pattern, bool ignoreCase);

// Whether the text holds "*" or "?".
bool HasWildcards(std::string_view text);

}  // namespace kartolin::text
