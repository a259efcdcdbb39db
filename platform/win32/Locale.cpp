// The user's number and date conventions from the Windows locale settings (GetLocaleInfoEx
// of the user's default locale), the locale's sort order (sort keys of LCMapStringEx) and
// case mapping (LCMapStringEx with the invariant locale, as file names are compared).
#include "platform/Locale.h"

#include <charconv>
#include <clocale>
#include <system_error>
#include <vector>

#include "platform/Utf8.h"
#include "platform/win32/WinText.h"

namespace kartolin::platform {

namespace {

using win32::Narrow;
using win32::Widen;

// Returns one setting of the user's locale as UTF-8. A value that does not fit the 128 characters
// makes the call fail, which ends in the fallback like other failures.
std::string LocaleText(LCTYPE type, std::string_view fallback) {
    wchar_t buffer[128] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
    // The count includes the closing NUL, so 0 is a failure and 1 an empty text; both give the
    // fallback, and n - 1 below drops the NUL.
    if (n <= 1) return std::string(fallback);
    return Narrow(std::wstring_view(buffer, static_cast<std::size_t>(n - 1)));
}

// A Windows short-date picture ("M/d/yyyy", "dd.MM.yy", "yyyy-MM-dd") as our pattern of
// dd, mm, yy or yyyy joined by "/"; the first literal between two parts is the separator.
std::string PatternOf(const std::string& picture, std::string& separator) {
    std::string pattern;
    separator.clear();
    std::string literal;
    // Appends one date part. The literal gathered since the previous part becomes the separator
    // only if none is set yet; text before the first part is dropped. "dd.MM.yy" gives "dd/mm/yy"
    // with the separator ".".
    const auto part = [&](std::string_view text) {
        if (!pattern.empty()) {
            if (separator.empty()) separator = literal;
            pattern += '/';
        }
        pattern += text;
        literal.clear();
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // Equal letters count as one token, so "yyyy" is a single run of 4.
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        // One or two letters give the same part: "M/d/yyyy" becomes "mm/dd/yyyy". Longer runs of d
        // or M, which stand for names, match no branch and add nothing.
        if (c == 'd' && run <= 2) {
            part("dd");
        } else if (c == 'M' && run <= 2) {
            part("mm");
        } else if (c == 'y') {
            part(run >= 3 ? "yyyy" : "yy");
        } else if (c == '\'') {
            // Quoted text joins the literal without its quotes. The run is widened to span both
            // quotes, 4 for 'de', so the loop resumes behind them; an unclosed quote takes the
            // rest of the picture.
            const std::size_t end = picture.find('\'', i + 1);
            literal += picture.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            run = end == std::string::npos ? picture.size() - i : end - i + 1;
        } else if (c != 'd' && c != 'M' && c != 'g') {
            literal.append(run, c);
        }
        i += run;
    }
    // A picture with a month name, such as "d MMM yyyy", ends up without "mm". Pattern and
    // separator are then replaced together, so that they still belong to each other. The test for
    // "yy" also accepts "yyyy".
    if (pattern.find("dd") == std::string::npos || pattern.find("mm") == std::string::npos ||
        pattern.find("yy") == std::string::npos) {
        separator = "/";
        return "mm/dd/yy";
    }
    // Reached with an empty separator when the parts touch, as in "ddMMyy".
    if (separator.empty()) separator = "/";
    return pattern;
}

// The first call only asks for the length, the second fills the text. The source length is passed
// explicitly, so the result carries no closing NUL. When the length query fails, the text comes
// back unmapped.
std::wstring MapWide(const std::wstring& text, DWORD flags, LPCWSTR locale) {
    if (text.empty()) return text;
    const int n =
        LCMapStringEx(locale, flags, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr, 0);
    if (n <= 0) return text;
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    LCMapStringEx(locale, flags, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr, 0);
    return out;
}

// Maps the case of the valid UTF-8 runs of `text`; invalid bytes stay as they are.
std::string MapCase(std::string_view text, DWORD flags) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Finds the longest valid run from i, so that Widen gets only valid UTF-8. For "AB", a
        // byte FF and "C", the run "AB" is mapped, FF is copied and "C" is mapped on its own.
        std::size_t end = i;
        while (end < text.size()) {
            const utf8::CodePoint cp = utf8::Decode(text, end);
            if (utf8::IsInvalid(cp)) break;
            end += cp.length;
        }
        if (end > i) {
            out += Narrow(MapWide(Widen(text.substr(i, end - i)), flags, LOCALE_NAME_INVARIANT));
            i = end;
        } else {
            // An empty run means that the byte at i is invalid; copying just this one keeps the
            // loop moving.
            out.push_back(text[i++]);
        }
    }
    return out;
}

}  // namespace

// Reads the number with a point as decimal sign whatever the C locale says, because from_chars
// ignores it. The whole text must be a number: "1.5" succeeds, while "1.5x", " 1.5", "+1.5", an
// empty text and a value out of range give no result.
std::optional<float> PlainDecimalToFloat(std::string_view text) {
    float value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void UseUserLocale(bool) { std::setlocale(LC_ALL, ""); }

LocaleFormats ReadLocaleFormats() {
    LocaleFormats formats;
    formats.thousandsSeparator = LocaleText(LOCALE_STHOUSAND, ",");
    formats.decimalSeparator = LocaleText(LOCALE_SDECIMAL, ".");
    // PatternOf also sets dateSeparator through its second parameter.
    formats.shortDatePattern = PatternOf(LocaleText(LOCALE_SSHORTDATE, "M/d/yy"), formats.dateSeparator);
    formats.timeSeparator = LocaleText(LOCALE_STIME, ":");
    return formats;
}

// Turns text into bytes whose plain comparison follows the user's sort order. If the key's length
// cannot be had, the text itself serves as its key.
std::string CollationKey(std::string_view text) {
    const std::wstring wide = Widen(text);
    if (wide.empty()) return {};
    const DWORD flags = LCMAP_SORTKEY | SORT_STRINGSORT;
    // With LCMAP_SORTKEY the length is counted in bytes, not in wide characters; hence the byte
    // buffer and the cast in the second call.
    const int n = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.c_str(), static_cast<int>(wide.size()), nullptr,
                                0, nullptr, nullptr, 0);
    if (n <= 0) return std::string(text);
    std::vector<BYTE> key(static_cast<std::size_t>(n));
    LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.c_str(), static_cast<int>(wide.size()),
                  reinterpret_cast<LPWSTR>(key.data()), n, nullptr, nullptr, 0);
    // The key ends in a NUL byte, which bytewise comparison does not need.
    std::string out(reinterpret_cast<const char*>(key.data()), key.size());
    while (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

// Windows compares with CompareStringEx: never plain bytes.
bool CollationIsByteOrder() { return false; }

std::string ToLower(std::string_view text) { return MapCase(text, LCMAP_LOWERCASE); }
std::string ToUpper(std::string_view text) { return MapCase(text, LCMAP_UPPERCASE); }

std::string ToSystemCodePage(std::string_view utf8) {
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8 || utf8.empty()) return std::string(utf8);
    bool ascii = true;
    // One byte of 0x80 or above is enough to need the conversion; pure ASCII text is returned as
    // it is.
    for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(utf8);
    const std::wstring wide = Widen(utf8);
    // A character the code page lacks becomes "?", never a look-alike ("best fit").
    const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()),
                                      nullptr, 0, "?", nullptr);
    if (n <= 0) return std::string(utf8);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()), out.data(), n, "?",
                        nullptr);
    return out;
}

std::optional<std::string> FromAnsiCodePage(std::string_view bytes) {
    const UINT codePage = GetACP();
    // No result here means that there is nothing to convert, the same answer as for a failed
    // conversion.
    if (codePage == CP_UTF8 || bytes.empty()) return std::nullopt;
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
    return Narrow(wide);
}

std::optional<PaperMillimetres> LocalePaper() {
    // DMPAPER codes: 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5.
    const std::string code = LocaleText(LOCALE_IPAPERSIZE, "");
    // Width comes before height, in whole millimetres: Letter's 8.5 by 11 inches are 215.9 by
    // 279.4, rounded to 216 and 279. A code not listed, or the empty fallback, gives no paper.
    if (code == "1") return PaperMillimetres{216, 279};
    if (code == "5") return PaperMillimetres{216, 356};
    if (code == "8") return PaperMillimetres{297, 420};
    if (code == "9") return PaperMillimetres{210, 297};
    if (code == "11") return PaperMillimetres{148, 210};
    return std::nullopt;
}

}  // namespace kartolin::platform
