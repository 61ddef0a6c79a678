// Wall-clock time as ticks: 100 ns units since 0001-01-01 00:00. Tests can fix the clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Clock {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerHour = TicksPerSecond * 3600;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;
    /// Ticks of 1970-01-01 00:00 UTC.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// Coordinated universal time now.
    static std::int64_t UtcNowTicks();
    /// Local time now (UTC plus the zone's offset).
    static std::int64_t NowTicks();

    /// Freezes the clock at `utcTicks` with the local zone `offsetHours` ahead of UTC.
    static void Fix(std::int64_t utcTicks, double offsetHours = 0.0);
    /// Moves a fixed clock on (or back, with a negative amount).
    static void Advance(std::int64_t ticks);
    /// Back to the system clock.
    static void Unfix();

    /// "2026-12-30 04:50:12 UTC".
    static std::string UtcText(std::int64_t utcTicks);

    static std::int64_t FromUnixSeconds(double seconds) {
        return UnixEpochTicks + static_cast<std::int64_t>(seconds * TicksPerSecond);
    }

private:
    struct Fixed {
        std::int64_t utc;
        std::int64_t offset;
    };
    static inline std::optional<Fixed> fixed_;
};

}  // namespace platform
