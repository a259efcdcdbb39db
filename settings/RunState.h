// The state of the current run beside the settings: never stored.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace kartolin::settings {

// The output types of a run (RunState::OutputKind).
enum OutputKind : int32_t {
    kOutputText = 0,
    kOutputTabDelimited = 1,
    kOutputHtml = 2,
    kOutputCsv = 3,
    kOutputXml = 4,
    kOutputPrinter = 5,
    kOutputPdf = 6,  // the printed layout written to a PDF file
    kOutputJson = 7,
};

struct RunState {
    std::string DateFormatString;  // the date pattern of the current run
    settings::OutputKind OutputKind = kOutputText;
    std::string OutputFileName;
    // -j of the window's command line: the walk's threads for this session instead of
    // Settings::Threads, never stored; -1 when not given.
    int32_t ThreadsGiven = -1;
    bool FilterFileMode = false;
    std::string FilterFilePath;
    // Set by Cancel (another thread or a signal handler), read by the walkers.
    std::atomic<bool> CancelRequested{false};
    int32_t PageNumber = 0;
};

}  // namespace kartolin::settings
