// Clock and time-zone conversion (local time by the process's TZ rules).
#pragma once

#include <cstdint>
#include <optional>

namespace kartolin::platform {

struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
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

// Converts many times quickly: remembers the UTC offset of the last hour converted, so
// that entries written in the same hour cost one division, not a time-zone lookup.
class LocalTimeCache {
public:
    LocalDateTime Convert(int64_t utcSeconds);

private:
    int64_t hourStart_ = 0;  // UTC start of the cached hour
    long offset_ = 0;        // its UTC offset in seconds
    bool valid_ = false;
};

}  // namespace kartolin::platform
