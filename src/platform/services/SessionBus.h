// The desktop services on the session D-Bus (sd-bus): notifications through the freedesktop
// notification interface (org.freedesktop.Notifications) and transient timers of the user's
// systemd (org.freedesktop.systemd1). Each call opens its own connection and waits at most a
// few seconds for the answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/LocalNotifications.h"

namespace platform::SessionBus {

/// The name the notifications are sent under.
inline std::string appName = "VR AR Zentara";

/// Shows the notification at once. Returns an error line, or nothing on success.
std::optional<std::string> Notify(const NotificationParams& params);

/// Starts the transient user timer `unit` (without ".timer") that runs `command` once at the
/// calendar time `onCalendar`. Returns an error line (also when the user has no systemd on the
/// bus), or nothing on success.
std::optional<std::string> StartTimer(const std::string& unit, const std::string& onCalendar,
                                      const std::vector<std::string>& command);
/// Stops the timer `unit` (without ".timer"); one that is gone already counts as stopped.
std::optional<std::string> StopTimer(const std::string& unit);

/// A systemd calendar time for the UTC tick count: "YYYY-MM-DD HH:MM:SS UTC", rounded up to the second.
std::string CalendarTime(std::int64_t utcTicks);
/// The freedesktop icon name that stands for the small icon.
const char* IconName(NotificationIcon icon);

}  // namespace platform::SessionBus
