// The calendar form of a reminder's time, shared by the session bus's timers and the browser's
// reminders.
#include <ctime>

#include "platform/services/SessionBus.h"
#include "platform/time/Clock.h"

namespace platform::SessionBus {

std::string CalendarTime(std::int64_t utcTicks) {
    const std::int64_t ticks = utcTicks - Clock::UnixEpochTicks;
    std::int64_t seconds = ticks / Clock::TicksPerSecond;
    if (ticks % Clock::TicksPerSecond > 0) ++seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace platform::SessionBus
