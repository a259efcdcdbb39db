// The command line, parsed once into one immutable value. Nothing after the parse looks at
// argv again. The grammar (GNU style, options and operands in any order, "--" ends options):
//
//   kartolin [PATH]
//   kartolin [-f FILE] [-d DIR] [-t LETTER] [-o OUT] [-j N] [-g] [PATH]
//   kartolin --delete-sendto
//   kartolin --help | --version
//
// The parse checks only the form; what needs the file system (does the filter file exist,
// is PATH a directory or a list file) is decided when the command line is carried out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kartolin::app {

enum class Action {
    kStart,         // show the main window, or with -g run unattended
    kDeleteSendTo,  // remove the Send To entries and end
    kHelp,
    kVersion,
};

struct CommandLine {
    Action action = Action::kStart;
    // True when any of -f, -d, -t, -o, -g was given: PATH then means -d PATH. Without
    // switches, PATH is what a file manager hands over (a directory or a list file).
    bool switchMode = false;
    std::optional<std::string> filterFile;  // -f
    // -d, or PATH in switch mode; when both appear the one written last counts, as for any
    // repeated option.
    std::optional<std::string> directory;
    std::optional<char> type;           // -t: one of p t a h c x d
    std::optional<std::string> output;  // -o; "-" is standard output
    bool go = false;                    // -g
    std::optional<std::string> path;    // PATH without switches
    // -j: the walk's threads (0 one per core). It changes no meaning of PATH, so it does not
    // count as a switch.
    std::optional<int32_t> threads;
};

enum class ErrorKind {
    kUnknownOption,
    kMissingArgument,
    kUnexpectedArgument,  // --go=x, --help=x
    kAmbiguousOption,     // a long-option prefix that fits several options
    kBadType,             // -t with another letter: message 21
    kBadThreads,          // -j without a whole number in 0..kMaxThreads
    kTooManyPaths,
    kDeleteSendToNotAlone,
    kNoFilterFile,  // Windows: no /f
    kNoOutputFile,  // Windows: /o without a name, or /g without /o
};

// What is wrong, with what it is about; app/Usage.h says it in the user's language.
struct ParseError {
    ErrorKind kind;
    std::string subject{};              // the option as written ("-q", "--output"), or the first PATH
    std::vector<std::string> others{};  // the options an ambiguous prefix fits; the second PATH
};

using ParseResult = std::variant<CommandLine, ParseError>;

// Parses the arguments after the program's name.
ParseResult ParseCommandLine(std::span<const std::string_view> args);

// The most threads -j takes.
inline constexpr int32_t kMaxThreads = 1024;

// The letters of -t.
inline constexpr std::string_view kTypeLetters = "ptahcxdj";

}  // namespace kartolin::app
