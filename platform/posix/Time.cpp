#include "platform/Time.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace kartolin::platform {

namespace {

// Civil date of a day count since 1970-01-01 (Howard Hinnant's algorithm).
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

LocalDateTime FromLocalSeconds(int64_t local) {
    int64_t days = local / 86400;
    int64_t rest = local % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    LocalDateTime out;
    CivilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

bool Offset(int64_t utc, long& gmtoff) {
    const time_t t = static_cast<time_t>(utc);
    struct tm tm;
    if (!localtime_r(&t, &tm)) return false;
    gmtoff = tm.tm_gmtoff;
    return true;
}

}  // namespace

LocalDateTime ToLocalTime(int64_t utcSeconds) {
    long gmtoff = 0;
    if (!Offset(utcSeconds, gmtoff)) return FromLocalSeconds(utcSeconds);
    return FromLocalSeconds(utcSeconds + gmtoff);
}

std::optional<int64_t> FromLocalTime(const LocalDateTime& local) {
    struct tm tm = {};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    const time_t t = mktime(&tm);
    if (t == static_cast<time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31)) return std::nullopt;
    return static_cast<int64_t>(t);
}

int64_t NowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

namespace {

// How far one stretch reaches at most on either side of the time that found it, and the
// longest step taken while looking for its end. Offsets change at most a few times a year;
// two changes within one step would go unseen, and no zone has them a week apart.
constexpr int64_t kReach = int64_t{366} * 86400;
constexpr int64_t kLongestStep = int64_t{7} * 86400;
constexpr std::size_t kMostStretches = 512;

// The last second from `from` towards `direction` (+1 or -1) that still has `offset`,
// within kReach.
int64_t EdgeOf(int64_t from, long offset, int direction) {
    int64_t good = from;
    int64_t step = 3600;
    int64_t bad = 0;
    for (;;) {
        const int64_t probe = good + direction * step;
        long at = 0;
        if ((probe - from) * direction > kReach) return good;
        if (!Offset(probe, at) || at != offset) {
            bad = probe;
            break;
        }
        good = probe;
        step = std::min(step * 2, kLongestStep);
    }
    while ((bad - good) * direction > 1) {
        const int64_t middle = good + (bad - good) / 2;
        long at = 0;
        if (Offset(middle, at) && at == offset) {
            good = middle;
        } else {
            bad = middle;
        }
    }
    return good;
}

}  // namespace

const LocalTimeCache::Stretch* LocalTimeCache::Find(int64_t utcSeconds) const {
    auto after = std::upper_bound(stretches_.begin(), stretches_.end(), utcSeconds,
                                  [](int64_t t, const Stretch& s) { return t < s.first; });
    if (after == stretches_.begin()) return nullptr;
    const Stretch& candidate = *(after - 1);
    return utcSeconds <= candidate.last ? &candidate : nullptr;
}

LocalDateTime LocalTimeCache::Convert(int64_t utcSeconds) {
    if (const Stretch* known = Find(utcSeconds)) return FromLocalSeconds(utcSeconds + known->offset);
    long offset = 0;
    // Times too far out for the edge search to stay in range are converted one by one.
    if (utcSeconds < INT64_MIN / 4 || utcSeconds > INT64_MAX / 4 || !Offset(utcSeconds, offset)) {
        return ToLocalTime(utcSeconds);
    }
    const Stretch found{EdgeOf(utcSeconds, offset, -1), EdgeOf(utcSeconds, offset, +1), offset};
    if (stretches_.size() >= kMostStretches) stretches_.clear();  // times all over the calendar
    auto at = std::upper_bound(stretches_.begin(), stretches_.end(), found.first,
                               [](int64_t t, const Stretch& s) { return t < s.first; });
    // A stretch found from a neighbour's far end may overlap it: keep the neighbours apart.
    Stretch fitted = found;
    if (at != stretches_.begin()) fitted.first = std::max(fitted.first, (at - 1)->last + 1);
    if (at != stretches_.end()) fitted.last = std::min(fitted.last, at->first - 1);
    if (fitted.first <= utcSeconds && utcSeconds <= fitted.last) stretches_.insert(at, fitted);
    return FromLocalSeconds(utcSeconds + offset);
}

}  // namespace kartolin::platform
