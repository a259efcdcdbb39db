#include "platform/Time.h"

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

LocalDateTime LocalTimeCache::Convert(int64_t utcSeconds) {
    int64_t hour = utcSeconds / 3600 * 3600;
    if (utcSeconds < 0 && hour != utcSeconds) hour -= 3600;
    if (!valid_ || hour != hourStart_) {
        long first = 0;
        long last = 0;
        if (!Offset(hour, first) || !Offset(hour + 3599, last) || first != last) {
            valid_ = false;
            return ToLocalTime(utcSeconds);  // the offset changes within this hour
        }
        hourStart_ = hour;
        offset_ = first;
        valid_ = true;
    }
    return FromLocalSeconds(utcSeconds + offset_);
}

}  // namespace kartolin::platform
