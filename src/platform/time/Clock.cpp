/*
 * Reads time as ticks from the system clock, or from the frozen value in fixed_ once Fix has set
 * one, so that both the UTC and the local reading then ignore the machine's clock and zone.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

std::int64_t SystemUtcTicks() {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return Clock::UnixEpochTicks + ns / 100;
}

std::int64_t LocalOffsetTicks() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff) * Clock::TicksPerSecond;
}

}  // namespace

std::int64_t Clock::UtcNowTicks() { return fixed_ ? fixed_->utc : SystemUtcTicks(); }

std::int64_t Clock::NowTicks() { return fixed_ ? fixed_->utc + fixed_->offset : SystemUtcTicks() + LocalOffsetTicks(); }

void Clock::Fix(std::int64_t utcTicks, double offsetHours) {
    // The offset is kept in ticks, so part hours work: 5.5 becomes 198,000,000,000.
    fixed_ = Fixed{utcTicks, static_cast<std::int64_t>(offsetHours * TicksPerHour)};
}

void Clock::Advance(std::int64_t ticks) {
    // Without a fixed time this does nothing.
    if (fixed_) fixed_->utc += ticks;
}

void Clock::Unfix() { fixed_.reset(); }

std::string Clock::UtcText(std::int64_t utcTicks) {
    // The division drops the fraction of a second before the calendar conversion.
    const std::time_t seconds = static_cast<std::time_t>((utcTicks - UnixEpochTicks) / TicksPerSecond);
    std::tm utc{};
    char text[40] = {};
    if (!gmtime_r(&seconds, &utc) || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc)) return "?";
    return text;
}

}  // namespace platform
