// The command-line parser on arbitrary argument vectors (the input split at NUL bytes).
// A parse either fails with a reason or gives a command line whose parts keep the
// grammar's promises.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace kartolin;

using fuzzsupport::Check;
namespace cli = kartolin::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }

    const cli::ParseResult result = cli::ParseCommandLine(args);
    if (const auto* error = std::get_if<cli::ParseError>(&result)) {
        // Every error that is about an option or a PATH names it; an ambiguous prefix names
        // the options it fits, two PATHs name both.
        switch (error->kind) {
            case cli::ErrorKind::kUnknownOption:
            case cli::ErrorKind::kMissingArgument:
            case cli::ErrorKind::kUnexpectedArgument:
            case cli::ErrorKind::kBadType:
                Check(error->subject.starts_with('-'), "an option error without its option", text);
                break;
            case cli::ErrorKind::kAmbiguousOption:
                Check(error->subject.starts_with("--") && error->others.size() >= 2,
                      "an ambiguous option without its candidates", text);
                break;
            case cli::ErrorKind::kTooManyPaths:
                Check(error->others.size() == 1, "two PATHs without the second", text);
                break;
            default: break;
        }
        return 0;
    }
    const auto& line = std::get<cli::CommandLine>(result);
    if (line.type)
        Check(cli::kTypeLetters.find(*line.type) != std::string_view::npos, "-t gave a letter outside ptahcxd");
    if (line.go || line.filterFile || line.type || line.output)
        Check(line.switchMode, "a switch without switch mode", text);
    if (line.switchMode) Check(!line.path.has_value(), "PATH kept apart from -d in switch mode", text);

    // The parse sees only its arguments: the same vector gives the same result.
    const cli::ParseResult again = cli::ParseCommandLine(args);
    Check(again.index() == result.index(), "the same arguments parse differently", text);
    return 0;
}
