// The pending reminders of a data directory, kept in its reminders.json so that they outlive
// the run. A file that is unreadable or not ours counts as no reminders; an entry with a wrong
// field is skipped, the others are kept. The file is outside input: a due time beyond the
// calendar or a timer that is not one of ours skips its entry, and colour components are held
// to 0..1.
//
// The game and a timer's --show-reminder process both change the file; each change (read,
// show, write) is made under the data directory's reminder lock, so one reminder is never
// shown by both.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/LocalNotifications.h"

namespace platform::ReminderStore {

/// The latest due time an entry may have: the last tick of the year 9999.
inline constexpr std::int64_t kLatestDueTicks = 3'155'378'975'999'999'999;

/// The file in the data directory; empty when there is no data directory.
std::string Path();
std::vector<Reminder> Load();
/// Writes them whole (an empty list removes the file). Returns an error line on failure.
std::optional<std::string> Save(const std::vector<Reminder>& reminders);

std::string ToJson(const std::vector<Reminder>& reminders);
std::vector<Reminder> FromJson(const std::string& text);

/// A user timer name the game makes: "zentara-reminder-" then eight hex digits, "-" and the
/// id ("m" before a negative one's digits). Only such units are ever stopped.
bool IsTimerName(const std::string& unit);

/// The reminder lock of the data directory (an exclusive lock on reminders.lock beside the
/// file), held while the object lives.
class Lock {
public:
    enum class State { Held, Busy, Failed };

    /// Takes it, waiting for another holder when `wait`. Busy: another process holds it (only
    /// when not waiting); Failed: it cannot be had at all (error() says why).
    static Lock Take(bool wait);
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&&) = delete;
    ~Lock();

    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    Lock(State state, int fd, std::string error) : state_(state), fd_(fd), error_(std::move(error)) {}
    State state_;
    int fd_;
    std::string error_;
};

}  // namespace platform::ReminderStore
