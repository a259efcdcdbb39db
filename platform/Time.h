// Clock and time-zone conversion (local time by the process's TZ rules).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kartolin::platform {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    auto operator<=>(const LocalDateTime&) const = default;
};

// UTC seconds to local date and time (localtime_r semantics).
LocalDateTime ToLocalTime(int64_t utcSeconds);

// Local date and time to UTC seconds (mktime semantics, DST resolved by the system).
std::optional<int64_t> FromLocalTime(const LocalDateTime& local);

// The current time, UTC seconds.
int64_t NowSeconds();

// Converts many times quickly: remembers the stretches of time over which the UTC offset
// stays the same (from one daylight-saving change to the next), so that a time inside a
// known stretch costs one addition, not a time-zone lookup. One per thread.
class LocalTimeCache {
public:
    LocalDateTime Convert(int64_t utcSeconds);

private:
    struct Stretch {
        int64_t first;  // UTC seconds, both ends included
        int64_t last;
        long offset;
    };
    const Stretch* Find(int64_t utcSeconds) const;
    std::vector<Stretch> stretches_;  // sorted, disjoint
};

}  // namespace kartolin::platform
