#include "platform/services/LocalNotifications.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/services/ReminderStore.h"
#include "platform/services/SessionBus.h"
#include "platform/settings/Settings.h"
#include "platform/storage/DataDirectory.h"
#include "platform/time/Clock.h"

namespace platform::LocalNotifications {
namespace {

// A timer may fire up to a minute late (systemd's default accuracy); only after that does the
// running game take over a reminder that has a timer.
constexpr std::int64_t kTimerGraceTicks = 2 * 60 * Clock::TicksPerSecond;
constexpr std::int64_t kEarlyTicks = 60 * Clock::TicksPerSecond;

struct State {
    bool started = false;  // the first poll of the run has looked for reminders that came due meanwhile
    bool desktop = false;
    std::vector<Reminder> pending;
    std::vector<Reminder> shown;
};

State& S() {
    static State state;
    return state;
}

void Warn(const std::string& line) { Log::Warning("reminders: " + line); }

void Save() {
    std::sort(S().pending.begin(), S().pending.end(),
              [](const Reminder& a, const Reminder& b) { return a.dueUtcTicks < b.dueUtcTicks; });
    if (auto error = ReminderStore::Save(S().pending)) Warn(*error);
}

// The file is the truth: a timer that fired while the game ran has taken its reminder out of it.
void Reload() {
    S().pending = ReminderStore::Load();
}

std::string DataDirectoryKey() {
    std::uint32_t hash = 2166136261u;  // FNV-1a: distinct data directories get distinct timers
    for (unsigned char c : std::filesystem::absolute(DataDirectory::Resolve()).string()) hash = (hash ^ c) * 16777619u;
    char text[12];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

std::string TimerUnit(int id) {
    return "zentara-reminder-" + DataDirectoryKey() + "-" + (id < 0 ? "m" + std::to_string(-static_cast<long long>(id)) : std::to_string(id));
}

std::string ThisProgram() {
    if (std::string program = Settings::GetString("notifications.program"); !program.empty()) return program;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

std::vector<std::string> ShowCommand(int id) {
    return {ThisProgram(), "--show-reminder", std::to_string(id), "--data-dir",
            std::filesystem::absolute(DataDirectory::Resolve()).string()};
}

void Withdraw(const Reminder& r) {
    if (r.timerUnit.empty()) return;
    if (auto error = SessionBus::StopTimer(r.timerUnit)) Warn("cannot stop the timer " + r.timerUnit + ": " + *error);
}

void Show(const Reminder& r) {
    S().shown.push_back(r);
    if (!S().desktop) return;
    if (auto error = SessionBus::Notify(r.params)) Warn("cannot show the reminder: " + *error);
}

bool IsDue(const Reminder& r, std::int64_t now, bool atStart) {
    if (r.timerUnit.empty() || atStart) return r.dueUtcTicks <= now;
    return r.dueUtcTicks + kTimerGraceTicks <= now;
}

void ShowDue(std::int64_t now, bool atStart) {
    std::vector<Reminder> due;
    std::erase_if(S().pending, [&](const Reminder& r) {
        if (!IsDue(r, now, atStart)) return false;
        due.push_back(r);
        return true;
    });
    if (due.empty()) return;
    Save();
    for (const Reminder& r : due) {
        Withdraw(r);
        Show(r);
    }
}

}  // namespace

int SendNotification(const NotificationParams& params) {
    Reload();
    std::erase_if(S().pending, [&](const Reminder& r) {
        if (r.params.id != params.id) return false;
        Withdraw(r);
        return true;
    });
    Reminder reminder;
    reminder.params = params;
    const double delay = std::isfinite(params.delaySeconds) ? std::clamp(params.delaySeconds, 0.0, 3.0e9) : 0.0;
    reminder.dueUtcTicks = Clock::UtcNowTicks() + static_cast<std::int64_t>(std::ceil(delay * Clock::TicksPerSecond));
    if (S().desktop) {
        const std::string unit = TimerUnit(params.id);
        const std::string when = SessionBus::CalendarTime(reminder.dueUtcTicks);
        std::optional<std::string> error = SessionBus::StartTimer(unit, when, ShowCommand(params.id));
        if (error && error->find("UnitExists") != std::string::npos) {
            // Left over from a store that was lost: the new reminder replaces it.
            SessionBus::StopTimer(unit);
            error = SessionBus::StartTimer(unit, when, ShowCommand(params.id));
        }
        if (!error) reminder.timerUnit = unit;
        // Without a user systemd the reminder waits in the data directory for the game.
    }
    S().pending.push_back(reminder);
    Save();
    return params.id;
}

void CancelAllNotifications() {
    Reload();
    for (const Reminder& r : S().pending) Withdraw(r);
    S().pending.clear();
    Save();
}

std::vector<Reminder> Pending() {
    Reload();
    return S().pending;
}

void Poll() {
    const std::int64_t now = Clock::UtcNowTicks();
    if (!S().started) {
        S().started = true;
        Reload();
        ShowDue(now, true);
        return;
    }
    const bool anyDue = std::any_of(S().pending.begin(), S().pending.end(),
                                    [&](const Reminder& r) { return IsDue(r, now, false); });
    if (!anyDue) return;
    Reload();
    ShowDue(now, false);
}

void SetDesktopDelivery(bool on) { S().desktop = on; }
bool desktopDelivery() { return S().desktop; }
const std::vector<Reminder>& shown() { return S().shown; }

int ShowDueReminder(int id, std::string* why) {
    Reload();
    const std::int64_t now = Clock::UtcNowTicks();
    auto it = std::find_if(S().pending.begin(), S().pending.end(), [&](const Reminder& r) { return r.params.id == id; });
    // Cancelled, replaced by a later one, or shown by the game already: nothing to do.
    if (it == S().pending.end() || it->dueUtcTicks > now + kEarlyTicks) return 0;
    const Reminder reminder = *it;
    S().pending.erase(it);
    Save();
    S().shown.push_back(reminder);
    if (!S().desktop) return 0;
    if (auto error = SessionBus::Notify(reminder.params)) {
        if (why) *why = "cannot show the reminder: " + *error;
        return 1;
    }
    return 0;
}

void ResetForTests() {
    S() = State{};
}

}  // namespace platform::LocalNotifications
