/*
 * Reads the wall clock as local time and shifts tm's years since 1900, zero-based month and
 * zero-based weekday into plain values.
 */
#include <ctime>

#include "core/local_time.h"

namespace mokulo {

LocalDateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#if defined(_WIN32)
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    LocalDateTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    // Sunday, which tm counts as 0, becomes 1.
    t.weekday = parts.tm_wday + 1;
    return t;
}

}  // namespace mokulo
