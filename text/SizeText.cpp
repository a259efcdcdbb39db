// Size texts are built once per listed entry, so they are assembled by hand into one
// string (no streams, no locale queries): the separators come in with `locale`.
#include "text/SizeText.h"

#include <array>
#include <string_view>

#include "platform/Utf8.h"

namespace kartolin::text {

namespace {

constexpr std::array<std::string_view, 5> kFixedUnits = {"b ", "kb", "Mb", "Gb", "Tb"};

// A locale without a thousands separator groups with ",".
std::string_view ThousandsSeparator(const platform::LocaleFormats& locale) {
    return locale.thousandsSeparator.empty() ? std::string_view(",") : std::string_view(locale.thousandsSeparator);
}

void AppendGrouped(std::string& out, int64_t value, std::string_view separator) {
    // The magnitude as unsigned, so that INT64_MIN needs no special case.
    uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::array<char, 20> digits{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) out += '-';
    for (std::size_t i = count; i-- > 0;) {
        out += digits[i];
        if (i > 0 && i % 3 == 0) out.append(separator);
    }
}

// Divides by 1024 while the number has five digits or more, at most up to terabytes.
// Integer division gives Int(n / 1024) exactly, also beyond the range of a double.
int ScaleToUnit(int64_t& n) {
    int unit = 0;
    while (n >= 10000 && unit < 4) {
        n /= 1024;
        ++unit;
    }
    return unit;
}

// The unit text followed by two blanks, cut to its first two characters.
void AppendUnit(std::string& out, std::string_view unit) {
    const std::size_t cut = platform::utf8::OffsetOf(unit, 2);
    out.append(unit.substr(0, cut));
    for (std::size_t chars = platform::utf8::Count(unit.substr(0, cut)); chars < 2; ++chars) out += ' ';
}

std::string Format(int64_t size, std::string_view separator, auto unitText) {
    int64_t n = size;
    const int unit = ScaleToUnit(n);
    std::string out;
    out.reserve(24);
    AppendGrouped(out, n, separator);
    out += ' ';
    AppendUnit(out, unitText(unit));
    return out;
}

}  // namespace

std::string FormatSize(int64_t size, std::span<const std::string, 5> units, const platform::LocaleFormats& locale) {
    return Format(size, ThousandsSeparator(locale),
                  [&](int unit) -> std::string_view { return units[static_cast<std::size_t>(unit)]; });
}

std::string FormatSizeFixed(int64_t size, const platform::LocaleFormats& locale) {
    return Format(size, ThousandsSeparator(locale),
                  [](int unit) { return kFixedUnits[static_cast<std::size_t>(unit)]; });
}

std::string FormatGrouped(int64_t value, const platform::LocaleFormats& locale) {
    std::string out;
    out.reserve(24);
    AppendGrouped(out, value, ThousandsSeparator(locale));
    return out;
}

}  // namespace kartolin::text
