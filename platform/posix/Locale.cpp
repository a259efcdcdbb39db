/*
 * Connects the C library's locale to the program: number, date and time formats, case mapping,
 * sort keys and paper size. The locale is state of the whole process, so UseUserLocale has to run
 * before the others are used; until then they see the "C" locale. Date formats are translated from
 * strftime notation to pattern letters, and text is walked as UTF-8, one code point at a time.
 * PlainDecimalToFloat stands apart and ignores the user's locale.
 */
#include "platform/Locale.h"

#include <langinfo.h>

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/Utf8.h"

namespace kartolin::platform {

namespace {

// Translates a strftime date format into our pattern letters with "/" for the separator.
std::string PatternOf(std::string format, std::string& separator) {
    // Expand the composite conversions first.
    for (std::size_t i = 0; (i = format.find('%', i)) != std::string::npos;) {
        if (i + 1 >= format.size()) break;
        const char c = format[i + 1];
        if (c == 'D') {
            // i stays where it is, so the scan goes on through the inserted text, which holds no
            // further composite.
            format.replace(i, 2, "%m/%d/%y");
        } else if (c == 'F') {
            format.replace(i, 2, "%Y-%m-%d");
        } else {
            // Steps over both characters, so that the second one of "%%" is not taken for the
            // start of a conversion.
            i += 2;
        }
    }
    std::string pattern;
    separator.clear();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            char c = format[++i];
            // Skips flags and modifiers before the conversion letter, so "%-d" gives "dd" and
            // "%Ey" gives "yy".
            while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^' || c == '#') &&
                   i + 1 < format.size())
                c = format[++i];
            switch (c) {
                case 'd':
                case 'e': pattern += "dd"; break;
                case 'm': pattern += "mm"; break;
                case 'y': pattern += "yy"; break;
                case 'Y':
                case 'G': pattern += "yyyy"; break;
                default: break;
            }
            continue;
        }
        // Literal text between the parts: the first one is the date separator.
        std::size_t j = i;
        while (j < format.size() && format[j] != '%') ++j;
        std::string literal = format.substr(i, j - i);
        // Text before the first part or after the last is dropped. "%d.%m.%Y" gives "dd/mm/yyyy"
        // with the separator "."; "%Y. %m. %d." gives "yyyy/mm/dd" with ". ", and its final dot is
        // lost.
        if (!pattern.empty() && j < format.size()) {
            if (separator.empty()) separator = literal;
            pattern += '/';
        }
        // The loop's own increment then lands on the next '%'.
        i = j - 1;
    }
    // A format without a numeric day, month or year, such as one that spells the month with %b, is
    // given up as a whole for the default. The search for "yy" also finds "yyyy".
    if (pattern.find("dd") == std::string::npos || pattern.find("mm") == std::string::npos ||
        pattern.find("yy") == std::string::npos) {
        separator.assign(1, '/');
        return "mm/dd/yy";
    }
    if (separator.empty()) separator.assign(1, '/');
    return pattern;
}

std::string TimeSeparatorOf(const std::string& format) {
    const auto hour = format.find("%H");
    const auto minute = format.find("%M");
    if (hour != std::string::npos && minute != std::string::npos && minute > hour + 2)
        return format.substr(hour + 2, minute - hour - 2);
    if (format.find("%T") != std::string::npos || format.find("%R") != std::string::npos) return ":";
    return ":";
}

// ASCII letters go through the fixed ASCII rule even in mixed text, so that a locale with its own
// rule for them, such as Turkish with its dotted and dotless i, does not change them. Other code
// points follow the current LC_CTYPE.
template <class Map, class AsciiMap>
std::string MapCase(std::string_view text, Map map, AsciiMap ascii) {
    std::string out;
    out.reserve(text.size());
    if (utf8::IsAscii(text)) {
        for (const char c : text) out.push_back(static_cast<char>(ascii(static_cast<unsigned char>(c))));
        return out;
    }
    for (std::size_t i = 0; i < text.size();) {
        const utf8::CodePoint cp = utf8::Decode(text, i);
        if (utf8::IsInvalid(cp)) {
            out.push_back(text[i]);  // an invalid byte stays as it is
        } else if (cp.value < 0x80) {
            out.push_back(static_cast<char>(ascii(static_cast<int>(cp.value))));
        } else {
            // The mapped character may take a different number of bytes from the original, so the
            // result is built anew and not changed in place.
            utf8::Encode(static_cast<char32_t>(map(static_cast<wint_t>(cp.value))), out);
        }
        i += cp.length;
    }
    return out;
}

int AsciiLower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
int AsciiUpper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

bool CollatesByBytes() {
    // With a null pointer setlocale only reports the current name and changes nothing.
    const char* name = std::setlocale(LC_COLLATE, nullptr);
    if (!name) return true;
    // The last test covers names such as "C.UTF-8".
    return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 || std::strncmp(name, "C.", 2) == 0;
}

}  // namespace

std::optional<float> PlainDecimalToFloat(std::string_view text) {
    // strtof in the C locale: std::from_chars would do the same, and bring the maths
    // library (for the rounding mode) into a program that needs it for nothing else.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float value = strtof_l(copy.c_str(), &end, c);
    // The whole text must be used up, so "1.5x" is refused, and so is text with a zero byte
    // inside, where the parse stops early.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    // ERANGE may also be set for very small values that a float can still hold with less
    // precision. 1e-40 is therefore accepted, while 1e-60, which becomes 0, and 1e60, which
    // becomes infinite, are not.
    if (errno == ERANGE && (value == 0.0f || value > FLT_MAX || value < -FLT_MAX)) return std::nullopt;
    return value;
}

void UseUserLocale(bool prints) {
    // Set one by one, so that a category whose locale is not installed does not keep the others
    // from being set, as a single LC_ALL call would.
    for (const int category : {LC_CTYPE, LC_COLLATE, LC_NUMERIC, LC_TIME, LC_MESSAGES}) std::setlocale(category, "");
    if (prints) std::setlocale(LC_PAPER, "");
}

LocaleFormats ReadLocaleFormats() {
    LocaleFormats formats;
    const struct lconv* conv = std::localeconv();
    // The "C" locale has an empty thousands separator, so an empty one is replaced by a comma.
    formats.thousandsSeparator = conv && conv->thousands_sep && *conv->thousands_sep ? conv->thousands_sep : ",";
    formats.decimalSeparator = conv && conv->decimal_point && *conv->decimal_point ? conv->decimal_point : ".";
    const char* dateFormat = nl_langinfo(D_FMT);
    formats.shortDatePattern = PatternOf(dateFormat ? dateFormat : "%m/%d/%y", formats.dateSeparator);
    const char* timeFormat = nl_langinfo(T_FMT);
    formats.timeSeparator = TimeSeparatorOf(timeFormat ? timeFormat : "%H:%M:%S");
    return formats;
}

// Builds a key whose plain byte order is the locale's sort order, so that many comparisons need
// only one transformation per text. Keys are comparable only if made under the same LC_COLLATE.
std::string CollationKey(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const utf8::CodePoint cp = utf8::Decode(text, i);
        // A zero character is replaced as well, because strxfrm would take it for the end of the
        // text.
        if (utf8::IsInvalid(cp) || cp.value == 0) {
            utf8::Encode(0xFFFD, clean);  // invalid bytes collate as the replacement character
        } else {
            clean.append(text.substr(i, cp.length));
        }
        i += cp.length;
    }
    if (CollatesByBytes()) return clean;  // UTF-8 byte order is code-point order
    std::string key(clean.size() * 4 + 16, '\0');
    std::size_t n = std::strxfrm(key.data(), clean.c_str(), key.size());
    // strxfrm returns the length the key needs, without its final zero. For 10 bytes of text the
    // buffer has 56; a result of 56 or more means that it did not fit, and a second run gets n + 1
    // bytes.
    if (n >= key.size()) {
        key.assign(n + 1, '\0');
        n = std::strxfrm(key.data(), clean.c_str(), key.size());
    }
    key.resize(n);
    return key;
}

bool CollationIsByteOrder() { return CollatesByBytes(); }

std::string ToLower(std::string_view text) {
    return MapCase(
        text, [](wint_t c) { return std::towlower(c); }, AsciiLower);
}
std::string ToUpper(std::string_view text) {
    return MapCase(
        text, [](wint_t c) { return std::towupper(c); }, AsciiUpper);
}

std::string ToSystemCodePage(std::string_view utf8) { return std::string(utf8); }

std::optional<std::string> FromAnsiCodePage(std::string_view) { return std::nullopt; }

// Reads LC_PAPER, which UseUserLocale sets only when told that the program prints.
std::optional<PaperMillimetres> LocalePaper() {
#ifdef __GLIBC__
    // glibc answers these two with numbers in the place of the text pointer.
    const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    if (width > 0 && height > 0) return PaperMillimetres{width, height};
#endif
    return std::nullopt;
}

}  // namespace kartolin::platform
