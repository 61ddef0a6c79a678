#include "platform/services/LocalNotifications.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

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
// A reminder the desktop would not take is offered again after this.
constexpr std::int64_t kRetryTicks = 60 * Clock::TicksPerSecond;

struct State {
    bool started = false;  // the first poll of the run has looked for reminders that came due meanwhile
    bool desktop = false;
    std::vector<Reminder> pending;
    std::vector<Reminder> shown;
    std::map<int, std::int64_t> retryAt;  // by id: not offered again before this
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

// Only ever a timer of ours, whatever the file says.
void Withdraw(const Reminder& r) {
    if (r.timerUnit.empty() || !ReminderStore::IsTimerName(r.timerUnit)) return;
    if (auto error = SessionBus::StopTimer(r.timerUnit)) Warn("cannot stop the timer " + r.timerUnit + ": " + *error);
}

// The desktop's notification, or only the record without desktop delivery; nothing when the
// desktop would not take it (the reason goes to *why).
bool Show(const Reminder& r, std::string* why) {
    if (S().desktop) {
        if (auto error = SessionBus::Notify(r.params)) {
            *why = "cannot show the reminder: " + *error;
            return false;
        }
    }
    S().shown.push_back(r);
    return true;
}

bool IsDue(const Reminder& r, std::int64_t now, bool atStart) {
    if (auto retry = S().retryAt.find(r.params.id); retry != S().retryAt.end() && now < retry->second) return false;
    if (r.timerUnit.empty() || atStart) return r.dueUtcTicks <= now;
    return r.dueUtcTicks <= now - kTimerGraceTicks;
}

// A reminder leaves the file only once it was shown; one the desktop would not take stays for
// a later try. A frame never waits for the lock: a timer's process that holds it is showing one.
void ShowDue(std::int64_t now, bool atStart) {
    const ReminderStore::Lock lock = ReminderStore::Lock::Take(/*wait=*/false);
    if (lock.state() == ReminderStore::Lock::State::Busy) return;
    if (lock.state() == ReminderStore::Lock::State::Failed) Warn(lock.error() + "; showing the reminders unlocked");
    Reload();
    std::string why;
    std::vector<Reminder> shown;
    std::erase_if(S().pending, [&](const Reminder& r) {
        if (!IsDue(r, now, atStart)) return false;
        if (Show(r, &why)) {
            shown.push_back(r);
            return true;
        }
        Warn(why + "; it is offered again in a minute");
        S().retryAt[r.params.id] = now + kRetryTicks;
        return false;
    });
    if (shown.empty()) return;
    Save();
    for (const Reminder& r : shown) Withdraw(r);
}

// The lock for a change that must not be skipped; one that cannot be had at all (an unwritable
// data directory) lets the change go ahead with a warning: a reminder shown twice is better than
// one lost.
ReminderStore::Lock LockToChange() {
    ReminderStore::Lock lock = ReminderStore::Lock::Take(/*wait=*/true);
    if (lock.state() != ReminderStore::Lock::State::Held) Warn(lock.error() + "; going on unlocked");
    return lock;
}

}  // namespace

int SendNotification(const NotificationParams& params) {
    const auto lock = LockToChange();
    Reload();
    S().retryAt.erase(params.id);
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
    const auto lock = LockToChange();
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
    const ReminderStore::Lock lock = LockToChange();
    Reload();
    const std::int64_t now = Clock::UtcNowTicks();
    auto it = std::find_if(S().pending.begin(), S().pending.end(), [&](const Reminder& r) { return r.params.id == id; });
    // Cancelled, replaced by a later one, or shown by the game already: nothing to do.
    if (it == S().pending.end() || it->dueUtcTicks > now + kEarlyTicks) return 0;
    // Not shown: it stays in the file, and the game shows it at its next start.
    std::string error;
    if (!Show(*it, &error)) {
        if (why) *why = error;
        return 1;
    }
    S().pending.erase(it);
    Save();
    return 0;
}

void ResetForTests() {
    S() = State{};
}

}  // namespace platform::LocalNotifications
