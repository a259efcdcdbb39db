// The command-line parser as a table: each argument vector with the value it must give.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Usage.h"
#include "tests/support/EnglishMessages.h"

using namespace kartolin;

namespace kartolin::app {

// Readable failures.
std::ostream& operator<<(std::ostream& out, const CommandLine& c) {
    // An absent value prints as none without quotes, so it can be told from an empty one:
    // `--output=` shows o="" while no -o shows o=none.
    auto opt = [&](const char* name, const std::optional<std::string>& v) {
        out << name << "=" << (v ? "\"" + *v + "\"" : std::string("none")) << " ";
    };
    // The action is an enumeration and is cast so that it prints as its number. This operator and
    // the comparison below stand in the namespace of CommandLine because GoogleTest finds them by
    // argument-dependent lookup.
    out << "{action=" << static_cast<int>(c.action) << " switchMode=" << c.switchMode << " ";
    opt("f", c.filterFile);
    opt("d", c.directory);
    out << "t=" << (c.type ? std::string(1, *c.type) : std::string("none")) << " ";
    opt("o", c.output);
    out << "g=" << c.go << " ";
    opt("path", c.path);
    return out << "}";
}

// The thread count is not compared here, so a table row cannot check it; the Threads test reads
// that field directly. A field added to CommandLine has to be added here too before
// AcceptsEveryForm can notice a wrong value in it.
bool operator==(const CommandLine& a, const CommandLine& b) {
    return a.action == b.action && a.switchMode == b.switchMode && a.filterFile == b.filterFile &&
           a.directory == b.directory && a.type == b.type && a.output == b.output && a.go == b.go && a.path == b.path;
}

}  // namespace kartolin::app

namespace {

using app::Action;
using app::CommandLine;
using app::ErrorKind;
using app::ParseCommandLine;
using app::ParseError;

app::ParseResult Parse(const std::vector<std::string>& args) {
    // The views borrow the strings in `args`, which stay alive for the whole call.
    std::vector<std::string_view> views(args.begin(), args.end());
    return ParseCommandLine(views);
}

// Holds the switches that a row expects. Designated initializers let a row name only those, and
// the rest stay absent or false, so a switch that the parser sets without being asked makes the
// row fail.
struct Expected {
    std::optional<std::string> f{};
    std::optional<std::string> d{};
    std::optional<char> t{};
    std::optional<std::string> o{};
    bool g = false;
};

// Builds the result of a line in switch mode. `path` is left at its default, so a PATH argument
// has to turn up as the directory: `-g /srv` is expected as d=/srv, and a parser that also filled
// `path` would fail the comparison.
CommandLine Switches(Expected e) {
    CommandLine c;
    c.switchMode = true;
    c.filterFile = e.f;
    c.directory = e.d;
    c.type = e.t;
    c.output = e.o;
    c.go = e.g;
    return c;
}

// Everything but the action keeps its default. For `-g --help --bogus` this means that the -g
// already read must leave no trace in the result, and that the unknown option after --help is not
// reported.
CommandLine WithAction(Action action) {
    CommandLine c;
    c.action = action;
    return c;
}

// `switchMode` keeps its default here, which separates a lone PATH from the same PATH next to a
// switch such as -g.
CommandLine PathOnly(std::string path) {
    CommandLine c;
    c.path = std::move(path);
    return c;
}

struct GoodCase {
    std::vector<std::string> args;
    CommandLine expected;
};

// Each row is parsed and compared as a whole. The first row is the empty command line, which must
// give a default CommandLine and not an error.
TEST(CommandLineParse, AcceptsEveryForm) {
    const std::vector<GoodCase> cases = {
        {{}, CommandLine{}},
        {{"/home/me/Documents"}, PathOnly("/home/me/Documents")},
        {{"list.txt"}, PathOnly("list.txt")},
        {{"-"}, PathOnly("-")},
        {{"--", "-g"}, PathOnly("-g")},
        // Each switch alone.
        {{"-f", "a.ktf"}, Switches({.f = "a.ktf"})},
        {{"-d", "/tmp"}, Switches({.d = "/tmp"})},
        {{"-t", "h"}, Switches({.t = 'h'})},
        {{"-o", "out"}, Switches({.o = "out"})},
        {{"-g"}, Switches({.g = true})},
        // All of them, in two orders: the order written does not matter.
        {{"-f", "a.ktf", "-d", "/srv", "-t", "c", "-o", "x.csv", "-g"},
         Switches({.f = "a.ktf", .d = "/srv", .t = 'c', .o = "x.csv", .g = true})},
        {{"-g", "-o", "x.csv", "-t", "c", "-d", "/srv", "-f", "a.ktf"},
         Switches({.f = "a.ktf", .d = "/srv", .t = 'c', .o = "x.csv", .g = true})},
        // Attached and long forms.
        {{"-tx", "-oFILE", "-fF.ktf", "-d/srv"}, Switches({.f = "F.ktf", .d = "/srv", .t = 'x', .o = "FILE"})},
        {{"--type=a", "--output=o.txt", "--filter-file=k.ktf", "--dir=/srv", "--go"},
         Switches({.f = "k.ktf", .d = "/srv", .t = 'a', .o = "o.txt", .g = true})},
        {{"--type", "a", "--output", "o.txt", "--filter-file", "k.ktf", "--dir", "/srv"},
         Switches({.f = "k.ktf", .d = "/srv", .t = 'a', .o = "o.txt"})},
        {{"--out", "o.txt", "--ty=t"}, Switches({.t = 't', .o = "o.txt"})},  // unique prefixes
        {{"-gtt"}, Switches({.t = 't', .g = true})},                         // a cluster
        {{"-go", "-"}, Switches({.o = "-", .g = true})},
        // An option's argument is taken as it is, even when it starts with "-".
        {{"-o", "-"}, Switches({.o = "-"})},
        {{"-d", "-g"}, Switches({.d = "-g"})},
        {{"--output="}, Switches({.o = ""})},
        // PATH in switch mode is -d PATH, anywhere on the line; the later one counts.
        {{"-g", "/srv"}, Switches({.d = "/srv", .g = true})},
        {{"/srv", "-g", "-t", "t"}, Switches({.d = "/srv", .t = 't', .g = true})},
        {{"-d", "/a", "/b", "-g"}, Switches({.d = "/b", .g = true})},
        {{"/b", "-d", "/a", "-g"}, Switches({.d = "/a", .g = true})},
        {{"-g", "--", "-odd name"}, Switches({.d = "-odd name", .g = true})},
        // A repeated option: the last counts.
        {{"-t", "t", "-t", "h"}, Switches({.t = 'h'})},
        // A directory that does not exist is still a directory argument: carrying it out
        // decides what happens.
        {{"-d", "/no/such/dir", "-g"}, Switches({.d = "/no/such/dir", .g = true})},
        {{"--delete-sendto"}, WithAction(Action::kDeleteSendTo)},
        {{"--help"}, WithAction(Action::kHelp)},
        {{"-g", "--help", "--bogus"}, WithAction(Action::kHelp)},
        {{"--version"}, WithAction(Action::kVersion)},
        {{"--vers"}, WithAction(Action::kVersion)},
    };
    for (const GoodCase& c : cases) {
        std::string joined;
        // The brackets keep the arguments apart in a failure message and make an empty one visible
        // as [].
        for (const std::string& a : c.args) joined += "[" + a + "]";
        const auto result = Parse(c.args);
        // This has to be an ASSERT, because std::get below throws if the result holds an error.
        // The streamed operands are evaluated only when the assertion fails, so ErrorSentence is
        // not reached for a good result.
        ASSERT_TRUE(std::holds_alternative<CommandLine>(result))
            << joined << ": " << ErrorSentence(std::get<ParseError>(result), testsupport::EnglishMessages());
        EXPECT_EQ(std::get<CommandLine>(result), c.expected) << joined;
    }
}

// -j sets the walk's threads without making PATH a -d PATH.
TEST(CommandLineParse, Threads) {
    // The rows cover both ends of the accepted range, 0 and 1024; RejectsFaults has the neighbours
    // -1 and 1025. `-j8 /srv` stays out of switch mode, and only the added -g in the third row
    // turns it on.
    const struct {
        std::vector<std::string> args;
        int32_t threads;
        bool switchMode;
    } cases[] = {
        {{"-j", "0"}, 0, false},          {{"-j8", "/srv"}, 8, false},        {{"--threads=1", "-g", "/srv"}, 1, true},
        {{"--thr", "1024"}, 1024, false}, {{"-j", "4", "-j", "2"}, 2, false},  // the last one counts
    };
    for (const auto& c : cases) {
        const auto result = Parse(c.args);
        // Messages print the first argument, so each row needs at least one.
        ASSERT_TRUE(std::holds_alternative<CommandLine>(result)) << c.args[0];
        const CommandLine& line = std::get<CommandLine>(result);
        EXPECT_EQ(line.threads, c.threads) << c.args[0];
        EXPECT_EQ(line.switchMode, c.switchMode) << c.args[0];
    }
}

TEST(CommandLineParse, EveryTypeLetter) {
    // Each character is one accepted letter. A new output type is covered only once its letter is
    // added to this string.
    for (char letter : std::string("ptahcxdj")) {
        const auto result = Parse({"-t", std::string(1, letter)});
        ASSERT_TRUE(std::holds_alternative<CommandLine>(result)) << letter;
        // `type` is an optional, and an empty optional compares unequal to a letter, so a type
        // that was not set fails here as well.
        EXPECT_EQ(std::get<CommandLine>(result).type, letter);
    }
}

// A row gives both the error kind and a piece of its English sentence, so a right kind with the
// wrong option named in the text still fails.
struct BadCase {
    std::vector<std::string> args;
    ErrorKind kind;
    std::string textPart;  // a part of the message that names the fault
};

TEST(CommandLineParse, RejectsFaults) {
    // Some rows fix which name is reported: the cluster `-gq` must blame "-q" alone, and
    // `--type=html` is still described as the fault after -t. `-j -1` must reach the range check,
    // so the -1 is taken as the argument and not as an option. 99999999999 does not fit in 32 bits
    // and must be refused as a thread count.
    const std::vector<BadCase> cases = {
        {{"-q"}, ErrorKind::kUnknownOption, "\"-q\""},
        {{"-F", "a.ktf"}, ErrorKind::kUnknownOption, "\"-F\""},  // options are case-sensitive
        {{"--frobnicate"}, ErrorKind::kUnknownOption, "--frobnicate"},
        {{"-gq"}, ErrorKind::kUnknownOption, "\"-q\""},
        {{"-f"}, ErrorKind::kMissingArgument, "\"-f\""},
        {{"-g", "-d"}, ErrorKind::kMissingArgument, "\"-d\""},
        {{"-t"}, ErrorKind::kMissingArgument, "\"-t\""},
        {{"-o"}, ErrorKind::kMissingArgument, "\"-o\""},
        {{"--output"}, ErrorKind::kMissingArgument, "\"--output\""},
        {{"--go=yes"}, ErrorKind::kUnexpectedArgument, "--go"},
        {{"--d", "x"}, ErrorKind::kAmbiguousOption, "--dir or --delete-sendto"},
        {{"-t", "q"}, ErrorKind::kBadType, "after -t"},
        {{"-t", "T"}, ErrorKind::kBadType, "after -t"},   // letters are case-sensitive
        {{"-t", "tt"}, ErrorKind::kBadType, "after -t"},  // one letter only
        {{"-t", ""}, ErrorKind::kBadType, "after -t"},
        {{"--type=html"}, ErrorKind::kBadType, "after -t"},
        {{"a", "b"}, ErrorKind::kTooManyPaths, "\"a\" and \"b\""},
        {{"-g", "a", "b"}, ErrorKind::kTooManyPaths, "\"a\" and \"b\""},
        {{"--delete-sendto", "-g"}, ErrorKind::kDeleteSendToNotAlone, "only argument"},
        {{"-g", "--delete-sendto"}, ErrorKind::kDeleteSendToNotAlone, "only argument"},
        {{"--delete-sendto", "/home"}, ErrorKind::kDeleteSendToNotAlone, "only argument"},
        {{"-j"}, ErrorKind::kMissingArgument, "\"-j\""},
        {{"-j", "x"}, ErrorKind::kBadThreads, "\"-j\""},
        {{"-j", "-1"}, ErrorKind::kBadThreads, "0 (one per core) to 1024"},
        {{"-j", "1025"}, ErrorKind::kBadThreads, "1024"},
        {{"-j", "4x"}, ErrorKind::kBadThreads, "\"-j\""},
        {{"--threads="}, ErrorKind::kBadThreads, "--threads"},
        {{"--threads=99999999999"}, ErrorKind::kBadThreads, "--threads"},
    };
    for (const BadCase& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        const auto result = Parse(c.args);
        // An accepted line ends the test here, since std::get<ParseError> would throw on it. The
        // checks below are EXPECTs, so a wrong kind still lets the sentence be examined.
        ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << joined;
        const ParseError& error = std::get<ParseError>(result);
        EXPECT_EQ(error.kind, c.kind) << joined;
        const std::string sentence = ErrorSentence(error, testsupport::EnglishMessages());
        // Only a part is searched for, so the rest of the wording may change. Changing a quoted
        // piece in the English messages means changing its row as well.
        EXPECT_NE(sentence.find(c.textPart), std::string::npos) << joined << ": " << sentence;
    }
}

}  // namespace
