#pragma once

#include <cstdint>
#include <optional>

namespace engine {

/// Local date and time helpers. Tests may fix "now".
class DateTime {
public:
    /// Seconds since 1970-01-01 00:00 UTC.
    static std::int64_t NowUnixSeconds();
    /// The local weekday, 0 = Sunday to 6 = Saturday.
    static int LocalWeekday();
    /// Now as the 64-bit binary date value of a local time: UTC ticks of 100 ns since 1 January of year 1,
    /// top bit set. Stored in decimal, so it reads as a negative number.
    static std::int64_t NowLocalBinary();
    static std::int64_t ToLocalBinary(std::int64_t unixSeconds);
    /// Seconds since the Unix epoch of a binary date value; nothing for a value no date can have.
    static std::optional<std::int64_t> FromBinaryToUnixSeconds(std::int64_t binary);
    /// Whole seconds since 30 November 2019 00:00 local time.
    static std::int64_t SecondsSinceNov2019Local();

    static void SetNowForTesting(std::optional<std::int64_t> unixSeconds);

    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
};

} // namespace engine
