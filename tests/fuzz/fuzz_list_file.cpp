// A whole list-file listing (style 6) from arbitrary list files: the paths are resolved
// against a fixture tree whose names hold newlines, tabs, markup characters and invalid
// UTF-8, and the listing is written in each file format into memory. Every written
// listing must keep the rules of OutputCheck.h, and the run must end as completed.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "output/WriterFactory.h"
#include "run/Dispatcher.h"
#include "listing/OutputSink.h"
#include "platform/Locale.h"
#include "run/Driver.h"
#include "listing/RunContext.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzContext.h"
#include "tests/fuzz/OutputCheck.h"

using namespace kartolin;

using fuzzsupport::Check;
using fuzzsupport::EnglishMessages;
using fuzzsupport::Locale;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzzsupport::FixtureTree();
    (void)EnglishMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 8192) return -1;
    const int kind = data[0] % 5;  // text, tab-delimited, HTML, CSV, XML
    const std::string_view list(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string listPath = fuzzsupport::FixtureTree() + "/list.txt";
    {
        std::ofstream file(listPath, std::ios::binary | std::ios::trunc);
        file.write(list.data(), static_cast<std::streamsize>(list.size()));
        Check(static_cast<bool>(file.flush()), "cannot write the list file");
    }

    settings::Settings settings;
    settings.Format = settings::kListFile;
    settings.Path = listPath;
    settings::RunState run;
    run.OutputKind = static_cast<settings::OutputKind>(kind);
    listing::RunContext ctx{settings, run, EnglishMessages(), Locale()};
    ctx.now = [] { return int64_t{1600000000}; };
    listing::StringSink sink;
    ctx.sink = &sink;
    run::Dispatcher out(ctx, output::MakeFileWriter(ctx));
    const run::RunResult result = run::RunListing(ctx, out);
    Check(result.outcome == run::RunOutcome::Completed, "a list-file run did not complete",
          result.status ? std::string_view() : std::string_view(result.status.error().message));
    fuzzsupport::CheckWrittenListing(sink.text(), kind);
    return 0;
}
