// Where a run reports its progress: the progress dialog, the terminal bar, or nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace kartolin::listing {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // The directory being scanned; the sink shortens it to its own width.
    virtual void ShowPath(std::string_view path) = 0;
    // Adds a finished share (percent) to the bar; the bar is capped at 100.
    virtual void SetProgress(int32_t share) = 0;
};

}  // namespace kartolin::listing
