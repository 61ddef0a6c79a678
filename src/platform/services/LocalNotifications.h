// Local notifications: reminders that the game schedules for later and that the desktop shows
// as a notification (the freedesktop notification interface on the session D-Bus) when due.
//
// Every scheduled reminder is kept in the data directory (reminders.json). Where the user's
// systemd answers on the session bus, a transient user timer is started beside it that runs the
// game with --show-reminder ID at the due time, so the reminder comes while the game is closed;
// otherwise the running game shows it when due, and a start of the game shows any that came due
// while it was closed. Without desktop delivery (headless runs) reminders are kept and "shown"
// into a record only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

enum class NotificationIcon { Bell, Clock, Event, Heart, Message, Star };

struct NotificationParams {
    int id = 0;
    double delaySeconds = 0;
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = true;
    bool vibrate = true;
    bool light = true;
    NotificationIcon smallIcon = NotificationIcon::Bell;
    Color smallIconColor = Color::white();
    std::string largeIcon;  // an app resource name
};

struct Reminder {
    NotificationParams params;
    std::int64_t dueUtcTicks = 0;
    /// The user timer that shows it while the game is closed; empty: none.
    std::string timerUnit;
};

namespace LocalNotifications {

/// Schedules the reminder `params.delaySeconds` from now (Clock::UtcNowTicks), replacing a
/// pending one with the same id; returns the id.
int SendNotification(const NotificationParams& params);
/// Withdraws every pending reminder of this data directory (timers included); nothing is left.
void CancelAllNotifications();
/// Pending reminders as the data directory holds them, soonest first.
std::vector<Reminder> Pending();
/// Engine, every frame: shows what is due. The first call of a run also shows what came due
/// while the game was closed.
void Poll();

/// Real notifications through the session bus (desktop) or only the record (headless default).
void SetDesktopDelivery(bool on);
bool desktopDelivery();
/// Reminders shown in this run, oldest first.
const std::vector<Reminder>& shown();

/// What a timer runs: shows the pending reminder `id` if it is due (within a minute) and forgets
/// it once shown; one that could not be shown stays for the game. Returns a process exit code;
/// an error line goes to *why.
int ShowDueReminder(int id, std::string* why);

/// Forgets the run's state (the stored file stays): the next call loads it again, as a new start would.
void ResetForTests();

}  // namespace LocalNotifications
}  // namespace platform
