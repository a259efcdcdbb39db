// The character sets of the files the program reads (filter files, list files, language
// files, the settings store): UTF-8 with or without a byte-order mark, UTF-16 with one,
// and otherwise the ANSI code page the described program wrote them in.
#pragma once

#include <string>
#include <string_view>

namespace kartolin::text {

enum class ByteOrderMark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };

// The mark at the start of `bytes` and its length in bytes (0 for None).
ByteOrderMark ByteOrderMarkOf(std::string_view bytes);
std::size_t ByteOrderMarkLength(ByteOrderMark mark);

// UTF-16 code units (two bytes each, in the given order) as UTF-8; an unpaired surrogate
// becomes U+FFFD and an odd last byte is left out.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

bool IsValidUtf8(std::string_view bytes);

// Each byte as its Windows-1252 character; the five bytes 1252 leaves undefined as the
// control characters of the same number (as Windows itself maps them).
std::string Windows1252ToUtf8(std::string_view bytes);

// Text in UTF-8: valid UTF-8 as it is, else read in the ANSI code page (Windows) or as
// Windows-1252 (elsewhere, where files written on Windows come from).
std::string Utf8OrAnsi(std::string_view bytes);

// A whole file's text in UTF-8, without a UTF-16 mark (a UTF-8 mark is kept for the
// reader that notes it): UTF-16 by its mark, else Utf8OrAnsi.
std::string FileTextToUtf8(std::string_view bytes);
// The same for a file's bytes that are not needed afterwards: UTF-8 is kept, not copied.
std::string FileTextToUtf8(std::string&& bytes);

}  // namespace kartolin::text
