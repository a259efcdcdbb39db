/*
 * Turns the program's arguments into either a filled CommandLine or a ParseError. Run walks the
 * arguments once; operands go to AddPath, while long and short options are split differently but
 * both end in Apply, which writes line_. A step that fails stores error_ and returns false, and
 * Run hands that error back at once. PATH and the delete option are settled only after the walk,
 * because options may follow PATH and change what it means.
 */
#include "app/CommandLine.h"

#include <array>
#include <string>
#include <vector>

namespace kartolin::app {

namespace {

enum class Option { kFilterFile, kDir, kType, kOutput, kThreads, kGo, kHelp, kVersion, kDeleteSendTo };

struct LongOption {
    std::string_view name;
    Option option;
    bool takesArgument;
};

// The order here is the order in which the candidates of an ambiguous prefix are reported: "--d"
// gives --dir, then --delete-sendto.
constexpr std::array<LongOption, 9> kLongOptions{{
    {"filter-file", Option::kFilterFile, true},
    {"dir", Option::kDir, true},
    {"type", Option::kType, true},
    {"output", Option::kOutput, true},
    {"threads", Option::kThreads, true},
    {"go", Option::kGo, false},
    {"help", Option::kHelp, false},
    {"version", Option::kVersion, false},
    {"delete-sendto", Option::kDeleteSendTo, false},
}};

std::optional<Option> ShortOption(char letter) {
    switch (letter) {
        case 'f': return Option::kFilterFile;
        case 'd': return Option::kDir;
        case 't': return Option::kType;
        case 'o': return Option::kOutput;
        case 'g': return Option::kGo;
        case 'j': return Option::kThreads;
        default: return std::nullopt;
    }
}

// 0 .. kMaxThreads written in decimal digits only.
std::optional<int32_t> ThreadCount(std::string_view text) {
    // Four digits at most keep the value at 9999 or below, so the sum cannot overflow; "1024"
    // passes, "1025" fails the later check and "00001" fails here.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxThreads) return std::nullopt;
    return value;
}

// Must agree with takesArgument in kLongOptions: short clusters decide by this function, and Apply
// relies on it before it dereferences the argument.
bool TakesArgument(Option option) {
    return option == Option::kFilterFile || option == Option::kDir || option == Option::kType ||
           option == Option::kOutput || option == Option::kThreads;
}

class Parser {
public:
    explicit Parser(std::span<const std::string_view> args) : args_(args) {}

    ParseResult Run() {
        bool optionsEnded = false;
        for (index_ = 0; index_ < args_.size(); ++index_) {
            const std::string_view arg = args_[index_];
            // The size test comes before arg[0], so an empty argument is taken as an operand and
            // never indexed.
            if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
                if (!AddPath(arg)) return *error_;
            } else if (arg == "--") {
                optionsEnded = true;
            } else if (arg.starts_with("--")) {
                if (!LongArgument(arg.substr(2))) return *error_;
            } else {
                if (!ShortCluster(arg.substr(1))) return *error_;
            }
            // --help and --version end the walk, so what follows is not checked: "--help --bogus"
            // shows the help, "--bogus --help" is an error.
            if (done_) break;
        }
        if (done_) return line_;
        if (deleteSendTo_) {
            // Counts raw arguments, not options, so even a lone "--" or a repeated --delete-sendto
            // beside it is refused.
            if (args_.size() != 1) {
                return ParseError{ErrorKind::kDeleteSendToNotAlone};
            }
            line_.action = Action::kDeleteSendTo;
            return line_;
        }
        // With "-d a b" the directory is b, with "b -d a" it is a, and "b -g" gives b although the
        // switch came after PATH.
        if (line_.switchMode && !paths_.empty()) {
            // A PATH in switch mode is -d PATH; the later of the two counts.
            if (!line_.directory || pathAfterDirectory_) line_.directory = paths_.front();
        } else if (!paths_.empty()) {
            line_.path = paths_.front();
        }
        return line_;
    }

private:
    // Returns false so that a caller can fail in one statement. Run dereferences error_ after any
    // false, so every false must come through here.
    bool Fail(ErrorKind kind, std::string subject = {}, std::vector<std::string> others = {}) {
        error_ = ParseError{kind, std::move(subject), std::move(others)};
        return false;
    }

    bool AddPath(std::string_view arg) {
        if (!paths_.empty()) {
            return Fail(ErrorKind::kTooManyPaths, paths_.front(), {std::string(arg)});
        }
        paths_.emplace_back(arg);
        pathAfterDirectory_ = true;
        return true;
    }

    // An exact name wins; otherwise a prefix is accepted when it fits one option only. "--di" is
    // --dir and "--f=x" is --filter-file with "x", but "--t" fits both --type and --threads. An
    // empty name, as in "--=x", matches nothing and is unknown.
    bool LongArgument(std::string_view body) {
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const LongOption* match = nullptr;
        std::vector<const LongOption*> prefixMatches;
        for (const LongOption& candidate : kLongOptions) {
            if (candidate.name == name) {
                match = &candidate;
                break;
            }
            if (!name.empty() && candidate.name.starts_with(name)) prefixMatches.push_back(&candidate);
        }
        if (!match && prefixMatches.size() == 1) match = prefixMatches.front();
        if (!match) {
            if (prefixMatches.size() > 1) {
                std::vector<std::string> candidates;
                for (const LongOption* candidate : prefixMatches)
                    candidates.push_back("--" + std::string(candidate->name));
                return Fail(ErrorKind::kAmbiguousOption, "--" + std::string(name), std::move(candidates));
            }
            return Fail(ErrorKind::kUnknownOption, "--" + std::string(name));
        }
        // Errors from here on quote the full name, even when the user wrote a prefix.
        const std::string display = "--" + std::string(match->name);
        if (!match->takesArgument) {
            if (equals != std::string_view::npos) {
                return Fail(ErrorKind::kUnexpectedArgument, display);
            }
            return Apply(match->option, display, std::nullopt);
        }
        // "--output=" passes an empty argument, which is not a missing one; Apply stores it as an
        // empty name.
        if (equals != std::string_view::npos) return Apply(match->option, display, body.substr(equals + 1));
        return Apply(match->option, display, NextArgument());
    }

    // Flags are applied letter by letter until one takes an argument, which ends the cluster:
    // "-gtx" sets go, then type x. An "=" is not skipped, so "-t=x" has the argument "=x" and
    // fails as a bad type.
    bool ShortCluster(std::string_view letters) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::optional<Option> option = ShortOption(letters[i]);
            const std::string display = std::string("-") + letters[i];
            if (!option) return Fail(ErrorKind::kUnknownOption, display);
            if (!TakesArgument(*option)) {
                if (!Apply(*option, display, std::nullopt)) return false;
                continue;
            }
            // The rest of the cluster is the argument (-tx, -oFILE), else the next argument.
            if (i + 1 < letters.size()) return Apply(*option, display, letters.substr(i + 1));
            return Apply(*option, display, NextArgument());
        }
        return true;
    }

    // Advances index_ so that Run does not read the argument again as an option or PATH. It is
    // taken whatever it looks like: "-o -g" names the output "-g".
    std::optional<std::string_view> NextArgument() {
        if (index_ + 1 >= args_.size()) return std::nullopt;
        return args_[++index_];
    }

    bool Apply(Option option, const std::string& display, std::optional<std::string_view> argument) {
        if (TakesArgument(option) && !argument) {
            return Fail(ErrorKind::kMissingArgument, display);
        }
        switch (option) {
            case Option::kFilterFile: line_.filterFile = std::string(*argument); break;
            case Option::kDir:
                line_.directory = std::string(*argument);
                // Only a PATH after the last -d may replace the directory, so each -d resets this.
                pathAfterDirectory_ = false;
                break;
            case Option::kType:
                if (argument->size() != 1 || kTypeLetters.find((*argument)[0]) == std::string_view::npos) {
                    return Fail(ErrorKind::kBadType, display);
                }
                line_.type = (*argument)[0];
                break;
            case Option::kOutput: line_.output = std::string(*argument); break;
            case Option::kThreads: {
                const std::optional<int32_t> threads = ThreadCount(*argument);
                if (!threads) return Fail(ErrorKind::kBadThreads, display);
                line_.threads = *threads;
                // Returns before switchMode is set, so in "-j 4 x" the x stays a plain PATH.
                return true;
            }
            case Option::kGo: line_.go = true; break;
            case Option::kHelp:
                // Drops what earlier options stored, so "-g --help" carries no switches.
                line_ = CommandLine{};
                line_.action = Action::kHelp;
                done_ = true;
                return true;
            case Option::kVersion:
                line_ = CommandLine{};
                line_.action = Action::kVersion;
                done_ = true;
                return true;
            // Only noted here; Run checks at the end that it stood alone.
            case Option::kDeleteSendTo: deleteSendTo_ = true; return true;
        }
        line_.switchMode = true;
        return true;
    }

    // Views into the caller's strings, which must outlive the parse; the result holds copies.
    std::span<const std::string_view> args_;
    std::size_t index_ = 0;
    CommandLine line_;
    std::vector<std::string> paths_;
    bool pathAfterDirectory_ = false;  // the PATH came after the last -d
    bool deleteSendTo_ = false;
    bool done_ = false;
    std::optional<ParseError> error_;
};

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> args) { return Parser(args).Run(); }

}  // namespace kartolin::app
