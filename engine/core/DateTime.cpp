/*
 * Converts between Unix seconds and 64-bit binary date values, and answers calendar questions in
 * the machine's time zone. Everything that needs the present goes through NowUnixSeconds, so one
 * fixed time set for tests governs the weekday, the binary value and the elapsed seconds alike.
 */
#include "engine/core/DateTime.h"

#include <ctime>

namespace engine {

namespace {

// Empty means the system clock is used. This is plain shared state without a lock.
std::optional<std::int64_t> fixedNow;

constexpr std::uint64_t LOCAL_MASK = 0x8000000000000000ULL;
constexpr std::int64_t TICKS_MASK = 0x3FFFFFFFFFFFFFFFLL;
constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999LL;

std::tm LocalTime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

} // namespace

std::int64_t DateTime::NowUnixSeconds() {
    if (fixedNow) {
        return *fixedNow;
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

int DateTime::LocalWeekday() {
    return LocalTime(NowUnixSeconds()).tm_wday;
}

std::int64_t DateTime::NowLocalBinary() {
    return ToLocalBinary(NowUnixSeconds());
}

std::int64_t DateTime::ToLocalBinary(std::int64_t unixSeconds) {
    std::int64_t utcTicks = UNIX_EPOCH_TICKS + unixSeconds * TICKS_PER_SECOND;
    // The OR is done unsigned, and the set top bit makes the result negative: Unix second 0 gives
    // -8602016068854775808.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | LOCAL_MASK);
}

std::optional<std::int64_t> DateTime::FromBinaryToUnixSeconds(std::int64_t binary) {
    // The top two bits only say which kind of time it is; all four kinds carry ticks below them.
    std::int64_t ticks = binary & TICKS_MASK;
    if (ticks < 0 || ticks > MAX_TICKS) {
        return std::nullopt;
    }
    // Division truncates toward zero: half a second before 1970 gives 0, not -1. Earlier dates
    // give negative seconds.
    return (ticks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND;
}

std::int64_t DateTime::SecondsSinceNov2019Local() {
    std::tm start{};
    start.tm_year = 2019 - 1900;
    start.tm_mon = 10;
    start.tm_mday = 30;
    // A negative value lets mktime work out whether daylight saving applies. Months count from 0,
    // so 10 above is November.
    start.tm_isdst = -1;
    std::time_t startTime = std::mktime(&start);
    return NowUnixSeconds() - static_cast<std::int64_t>(startTime);
}

void DateTime::SetNowForTesting(std::optional<std::int64_t> unixSeconds) {
    fixedNow = unixSeconds;
}

} // namespace engine
