// The web build's session services, in the browser: a notification through the Notification
// API (after the browser's own permission prompt), and a reminder's timer as a timeout of the
// open page that shows it when it comes due. A page that is closed runs no timer; the reminder
// stays pending in the store until the page is open again.
#include "platform/services/SessionBus.h"

#include <emscripten.h>

#include <ctime>
#include <map>

#include "platform/services/LocalNotifications.h"
#include "platform/time/Clock.h"

namespace platform::SessionBus {
namespace {

std::map<std::string, int> timers;  // unit → the reminder it shows

// The id the command shows: the argument after --show-reminder.
std::optional<int> ReminderOf(const std::vector<std::string>& command) {
    for (std::size_t i = 0; i + 1 < command.size(); ++i)
        if (command[i] == "--show-reminder") return std::atoi(command[i + 1].c_str());
    return std::nullopt;
}

std::optional<std::time_t> ParseCalendar(const std::string& text) {
    std::tm utc{};
    if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S UTC", &utc)) return std::nullopt;
    return timegm(&utc);
}

}  // namespace

const char* IconName(NotificationIcon) { return "zentara"; }

std::optional<std::string> Notify(const NotificationParams& p) {
    const int shown = EM_ASM_INT({ return Module.zentaraPage.notify(UTF8ToString($0), UTF8ToString($1), $2); },
                                 p.title.c_str(), p.message.c_str(), p.id);
    if (shown == 0) return "this browser has no notifications";
    if (shown < 0) return "notifications are blocked for this page";
    return std::nullopt;
}

std::optional<std::string> StartTimer(const std::string& unit, const std::string& onCalendar,
                                      const std::vector<std::string>& command) {
    const std::optional<int> id = ReminderOf(command);
    const std::optional<std::time_t> due = ParseCalendar(onCalendar);
    if (!id || !due) return "cannot read the timer of " + unit;
    if (timers.count(unit)) return "UnitExists: " + unit;
    timers[unit] = *id;
    const double delayMs = std::max(0.0, (static_cast<double>(*due) - std::time(nullptr)) * 1000.0);
    EM_ASM({ Module.zentaraPage.startTimer(UTF8ToString($0), $1); }, unit.c_str(), delayMs);
    return std::nullopt;
}

std::optional<std::string> StopTimer(const std::string& unit) {
    timers.erase(unit);
    EM_ASM({ Module.zentaraPage.stopTimer(UTF8ToString($0)); }, unit.c_str());
    return std::nullopt;
}

}  // namespace platform::SessionBus

extern "C" EMSCRIPTEN_KEEPALIVE void zentara_timer_due(const char* unit) {
    auto found = platform::SessionBus::timers.find(unit);
    if (found == platform::SessionBus::timers.end()) return;
    const int id = found->second;
    platform::SessionBus::timers.erase(found);
    std::string why;
    platform::LocalNotifications::ShowDueReminder(id, &why);
}
