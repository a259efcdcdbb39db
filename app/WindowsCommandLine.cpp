/*
 * Reads the Windows command line by searching the raw text, without splitting it into words first.
 * The special forms are tested before switch mode, since "/deletesendto" and "/?" also hold a "/".
 * In switch mode each switch is looked up on its own, and the first error found is returned in
 * place of the CommandLine.
 */
#include "app/WindowsCommandLine.h"

#include <algorithm>

namespace kartolin::app {

namespace {

constexpr std::string_view kDeleteSendTo = "/deletesendto";
constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string StripQuotes(std::string_view text) {
    text = Trim(text);
    if (text.find('"') == std::string_view::npos) return std::string(text);
    // A lone double quote is taken off here, which leaves an empty text for the next test, so the
    // result is empty.
    if (text.starts_with('"')) text.remove_prefix(1);
    if (text.ends_with('"')) text.remove_suffix(1);
    return std::string(Trim(text));
}

std::string GetArgument(std::string_view text, std::size_t position) {
    // The limit keeps substr from throwing when position lies near or past the end. For "/f a.flt
    // /g" and position 0, start is 2 and end is 9, which gives "a.flt".
    const std::size_t start = std::min(position + 2, text.size());
    const std::size_t end = text.find('/', start);
    return StripQuotes(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

ParseResult ParseWindowsCommandLine(std::string_view text) {
    CommandLine line;
    if (text == kDeleteSendTo) {
        line.action = Action::kDeleteSendTo;
        return line;
    }
    if (Trim(text) == "/?") {
        line.action = Action::kHelp;
        return line;
    }
    if (text.find('/') == std::string_view::npos) {
        std::string path = StripQuotes(text);
        // An empty text, or nothing but blanks or quotes, leaves path unset.
        if (!path.empty()) line.path = std::move(path);
        return line;
    }

    line.switchMode = true;
    const std::size_t filter = text.find("/f");
    if (filter == std::string_view::npos) return ParseError{ErrorKind::kNoFilterFile};
    line.filterFile = GetArgument(text, filter);
    if (const std::size_t dir = text.find("/d"); dir != std::string_view::npos) line.directory = GetArgument(text, dir);
    if (const std::size_t type = text.find("/t"); type != std::string_view::npos) {
        // In "/t h" the "/" is at 0 and the letter at 3; a text that ends sooner gives '\0' and so
        // kBadType.
        const char letter = type + 3 < text.size() ? text[type + 3] : '\0';
        if (letter == '\0' || kTypeLetters.find(letter) == std::string_view::npos)
            return ParseError{ErrorKind::kBadType, "/t"};
        line.type = letter;
    }
    if (const std::size_t output = text.find("/o"); output != std::string_view::npos) {
        std::string name = GetArgument(text, output);
        if (name.empty()) return ParseError{ErrorKind::kNoOutputFile};
        line.output = std::move(name);
    }
    line.go = text.find("/g") != std::string_view::npos;
    // An unattended run writes a file: without /o there is none to write (only the printer
    // needs no file name).
    if (line.go && !line.output && line.type != 'p') return ParseError{ErrorKind::kNoOutputFile};
    return line;
}

}  // namespace kartolin::app
