// Small text and path operations shared by the whole program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kartolin::text {

// The text up to its first NUL, without leading and trailing blanks (spaces).
std::string StripNull(std::string_view text);
// The text with the platform separator appended unless it ends in one; "" gives "/".
std::string AddBackslash(std::string_view text);
// Every occurrence of find replaced, left to right; inserted replacements are never
// searched again. An empty find changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
std::string FileExtension(std::string_view name);
std::string FileNamePart(std::string_view path);
std::string ParentPath(std::string_view path);
// Position (from 1) of the last occurrence of part; 0 when there is none or part is empty.
std::size_t LastInStr(std::string_view text, std::string_view part);
template <class T>
constexpr T MinOf(T a, T b) {
    return b < a ? b : a;
}
template <class T>
constexpr T MaxOf(T a, T b) {
    return a < b ? b : a;
}
template <class T>
constexpr T Clamp(T x, T low, T high) {
    return MinOf(MaxOf(x, low), high);
}
// x modulo m in 0..m - 1, also for negative x; 0 when m <= 0.
int64_t PositiveMod(int64_t x, int64_t m);
std::string RepeatText(int64_t n, std::string_view text);
// True when the path (wildcards "*" and "?" allowed in its last component) matches at
// least one entry that is neither hidden, system nor a directory (attributes as the
// platform maps them; a link counts as its target). Names match case-sensitively.
bool FileExists(const std::string& path);
// Int(value / step + a) * step in single precision, a = 0 (mode 0), 0.99999 (mode 1, up),
// 0.5 (mode 2, nearest), 0 (any other mode); a step of 0 returns the value.
double RoundToStep(double value, double step, int mode);
// The nearest whole number, halves away from zero (as std::lround, without the maths
// library, which the command-line program does not load otherwise). For |value| < 2^52.
constexpr long RoundToNearest(double value) {
    const auto whole = static_cast<long>(value);  // toward zero; exact in this range
    const double rest = value - static_cast<double>(whole);
    return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

}  // namespace kartolin::text
