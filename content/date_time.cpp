/*
 * Converts between the system clock, DateTime ticks and Unix milliseconds. A tick is 100 ns
 * counted from 0001-01-01, so the conversions shift by kUnixEpochTicks and scale. Local times
 * carry the offset inside their ticks: NowLocal adds it and UnixMilliseconds takes it out again.
 */
#include "content/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Rovanter {
namespace {

using Engine::Nrbf::DateTime;
using Engine::Nrbf::DateTimeKind;

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 since 0001-01-01

long UtcOffsetSeconds(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    return local.tm_gmtoff;
}

std::int64_t NowUtcTicks() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // 100 nanoseconds make one tick, hence the division.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

}  // namespace

DateTime NowLocal() {
    std::int64_t utc = NowUtcTicks();
    std::time_t seconds = static_cast<std::time_t>((utc - kUnixEpochTicks) / kTicksPerSecond);
    // The offset goes into the ticks, so they read as wall-clock time and are no longer a UTC
    // moment.
    return DateTime{utc + UtcOffsetSeconds(seconds) * kTicksPerSecond, DateTimeKind::Local};
}

double UnixMillisecondsNowUtc() {
    return static_cast<double>(NowUtcTicks() - kUnixEpochTicks) / kTicksPerMillisecond;
}

double UnixMilliseconds(const DateTime& time) {
    std::int64_t ticks = time.ticks;
    if (time.kind != DateTimeKind::Utc) {
        // The offset depends on the moment; taking it at the local reading and then again at
        // the corrected moment settles it outside the hour a clock change repeats.
        std::time_t guess = static_cast<std::time_t>((ticks - kUnixEpochTicks) / kTicksPerSecond);
        long offset = UtcOffsetSeconds(guess);
        // With clocks going from +1 to +2 at 01:00 UTC, local 01:30 first yields +2; looking again
        // at 23:30 UTC yields +1, the right offset, and the result is 00:30 UTC.
        offset = UtcOffsetSeconds(guess - offset);
        ticks -= static_cast<std::int64_t>(offset) * kTicksPerSecond;
    }
    return static_cast<double>(ticks - kUnixEpochTicks) / kTicksPerMillisecond;
}

DateTime FromUnixMilliseconds(double milliseconds) {
    // Rounds to a whole tick: 1.5 ms becomes 15,000 ticks.
    auto ticks = static_cast<std::int64_t>(std::llround(milliseconds * kTicksPerMillisecond));
    return DateTime{kUnixEpochTicks + ticks, DateTimeKind::Utc};
}

std::string FormatDateTime(const DateTime& time) {
    using namespace std::chrono;
    // The ticks are split as they stand, with no zone conversion; fractions of a second are
    // dropped.
    sys_seconds at{seconds((time.ticks - kUnixEpochTicks) / kTicksPerSecond)};
    auto day = floor<days>(at);
    year_month_day date{day};
    hh_mm_ss clock{at - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

}  // namespace Rovanter
