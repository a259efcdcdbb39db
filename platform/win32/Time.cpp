// Local time on Windows as the system's own file listings show it: FileTimeToLocalFileTime
// applies the time zone's current bias (daylight saving time as it is now, not as it was
// at the given date), and FileTimeToSystemTime gives the calendar fields.
#include "platform/Time.h"

#include <climits>

#include "platform/win32/WinText.h"

namespace kartolin::platform {

namespace {

LocalDateTime FromSystemTime(const SYSTEMTIME& st) {
    LocalDateTime out;
    out.year = st.wYear;
    out.month = st.wMonth;
    out.day = st.wDay;
    out.hour = st.wHour;
    out.minute = st.wMinute;
    out.second = st.wSecond;
    return out;
}

// Seconds to add to UTC for local time, as FileTimeToLocalFileTime applies it now.
int64_t CurrentBias(int64_t utcSeconds) {
    const FILETIME utc = win32::FileTimeOf(utcSeconds);
    FILETIME local;
    if (!FileTimeToLocalFileTime(&utc, &local)) return 0;
    return win32::UnixSecondsOf(local) - utcSeconds;
}

// Calendar fields of seconds since 1970 taken as they are (no zone).
LocalDateTime CivilOf(int64_t seconds) {
    const FILETIME time = win32::FileTimeOf(seconds);
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(&time, &st)) return LocalDateTime{};
    return FromSystemTime(st);
}

}  // namespace

LocalDateTime ToLocalTime(int64_t utcSeconds) { return CivilOf(utcSeconds + CurrentBias(utcSeconds)); }

std::optional<int64_t> FromLocalTime(const LocalDateTime& local) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(local.year);
    st.wMonth = static_cast<WORD>(local.month);
    st.wDay = static_cast<WORD>(local.day);
    st.wHour = static_cast<WORD>(local.hour);
    st.wMinute = static_cast<WORD>(local.minute);
    st.wSecond = static_cast<WORD>(local.second);
    if (local.year < 1601 || local.year > 30827) return std::nullopt;
    FILETIME localTime;
    FILETIME utc;
    if (!SystemTimeToFileTime(&st, &localTime) || !LocalFileTimeToFileTime(&localTime, &utc)) return std::nullopt;
    return win32::UnixSecondsOf(utc);
}

int64_t NowSeconds() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return win32::UnixSecondsOf(now);
}

const LocalTimeCache::Stretch* LocalTimeCache::Find(int64_t) const {
    return stretches_.empty() ? nullptr : &stretches_.front();
}

LocalDateTime LocalTimeCache::Convert(int64_t utcSeconds) {
    // The bias does not depend on the date converted, only on the clock: one stretch covers
    // every time.
    if (!Find(utcSeconds)) stretches_.push_back({INT64_MIN, INT64_MAX, static_cast<long>(CurrentBias(utcSeconds))});
    return CivilOf(utcSeconds + stretches_.front().offset);
}

}  // namespace kartolin::platform
