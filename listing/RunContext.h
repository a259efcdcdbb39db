// Everything one listing run reads and writes, passed explicitly instead of living in
// globals, so that tests build their own and a run can execute on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Locale.h"
#include "platform/Result.h"
#include "listing/FindWindows.h"
#include "listing/Records.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "lang/MessageTable.h"

namespace kartolin::listing {

class OutputSink;
class ProgressSink;

struct RunContext {
    settings::Settings& settings;
    settings::RunState& run;
    const lang::MessageTable& messages;
    const platform::LocaleFormats& locale;

    RunTotals totals{};
    // The heading of a find list: empty until a Find window has been chosen, then the title
    // of the last one chosen (a list file's listing keeps it too).
    std::string FindTitle{};
    std::vector<std::string> PatternList{};  // prepared name patterns of the run

    ProgressSink* progress = nullptr;     // nothing shown when null
    listing::OutputSink* sink = nullptr;  // target of the file writers
    std::function<int64_t()> now{};       // the clock for %d and %t (UTC seconds); platform clock when empty

    // Filter date limits as UTC seconds (the limit dates at 00:00 local time), set by
    // PrepareNamePatterns together with PatternList.
    int64_t FilterDateMinUtc = std::numeric_limits<int64_t>::min();
    int64_t FilterDateMaxUtc = std::numeric_limits<int64_t>::max();

    // Tells the user something during a run (a message box, or standard error in an
    // unattended run); nothing is shown when empty.
    std::function<void(std::string_view)> showMessage{};
    // A directory that could not be read (or not to its end): the listing goes on without
    // it, and the run tells the user here (standard error in an unattended run).
    std::function<void(const kartolin::Error&)> reportUnreadable{};
    // A directory with more listed entries than this is read in runs of as many, which a
    // scratch file holds until the directory is written (where its writer formats ahead).
    std::size_t runEntries = 16384;
    // Style 5: the source of Find windows (the platform's own when null) and the user's
    // choice among several (an index, or nullopt when cancelled; the first when empty).
    FindWindowSource* findWindows = nullptr;
    std::function<std::optional<std::size_t>(const std::vector<FindWindow>&)> chooseFindWindow{};
};

}  // namespace kartolin::listing
