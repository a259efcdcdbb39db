// Everything one listing run reads and writes, passed explicitly instead of living in
// globals, so that tests build their own and a run can execute on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Locale.h"
#include "scan/Records.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "ui/lang/MessageTable.h"

namespace mdlPrint {
class OutputSink;
}

namespace mdlScan {

class ProgressSink;

struct RunContext {
    mdlVars::Settings& settings;
    mdlVars::RunState& run;
    const mdlVars::MessageTable& messages;
    const platform::LocaleFormats& locale;

    ListingLists lists;
    RunTotals totals;
    std::vector<std::string> PatternList;  // prepared name patterns of the run

    ProgressSink* progress = nullptr;     // nothing shown when null
    mdlPrint::OutputSink* sink = nullptr; // target of the file writers
    std::function<int64_t()> now;         // the clock for %d and %t (UTC seconds); platform clock when empty
};

}  // namespace mdlScan
