// The user's number, date and collation conventions, read once from the C library's
// locale (LC_NUMERIC, LC_TIME, LC_COLLATE as UseUserLocale sets them).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kartolin::platform {

struct LocaleFormats {
    std::string thousandsSeparator;  // "," where the locale has none (C, POSIX)
    std::string decimalSeparator;    // "." in C
    std::string dateSeparator;       // "/" in C
    std::string timeSeparator;       // ":" in C
    // The short date as a pattern of dd, mm, yyyy and "/" (C.UTF-8: "mm/dd/yy").
    std::string shortDatePattern;
};

// Takes the user's locale (from the environment) for what the program uses of it:
// character classes and case, collation, numbers, dates, the system's messages, and the
// paper size where this process prints. Each part is a file the C library loads, so the
// rest is left out. Called once at the start, before any thread runs.
void UseUserLocale(bool prints);

// A plain decimal number ([-] digits [. digits] [e [+|-] digits], as the caller has
// checked) as the nearest float, read with "." whatever the locale; nullopt when it is
// out of the float's range (a result that is not zero or infinite is kept).
std::optional<float> PlainDecimalToFloat(std::string_view text);

// Reads the current C locale now; the program calls it once after UseUserLocale.
LocaleFormats ReadLocaleFormats();

// The collation key of a text (strxfrm in LC_COLLATE): comparing two keys bytewise gives
// the locale's order of the texts. Invalid UTF-8 is collated by its bytes.
std::string CollationKey(std::string_view text);

// True when the collation is the order of the bytes (C, POSIX, C.UTF-8): a key is then
// the text itself.
bool CollationIsByteOrder();

// The paper size of the locale (LC_PAPER), in whole millimetres, portrait; nullopt where
// the locale names none.
struct PaperMillimetres {
    int width = 0;
    int height = 0;
};
std::optional<PaperMillimetres> LocalePaper();

// Lower- and upper-case forms of UTF-8 text (invalid bytes kept as they are).
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

// UTF-8 text in the system's character set for files that other programs read as plain
// text. POSIX: the locale's set is UTF-8, so the text is returned unchanged. Windows: the
// ANSI code page, a character it lacks written as "?".
std::string ToSystemCodePage(std::string_view utf8);

// Bytes in the ANSI code page as UTF-8: Windows only (GetACP); elsewhere there is no such
// code page and the result is empty.
std::optional<std::string> FromAnsiCodePage(std::string_view bytes);

}  // namespace kartolin::platform
