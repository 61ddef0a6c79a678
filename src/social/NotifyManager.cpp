/*
 * Replaces the reminders of earlier runs with one built from the saved name and level. Start
 * cancels before it schedules, because cancelling takes no id and would withdraw the new reminder
 * too. SaveManager::instance must be set before Start runs.
 */
#include "social/NotifyManager.h"

#include "persistence/SaveManager.h"
#include "platform/services/LocalNotifications.h"

using namespace platform;

std::string NotifyManager::ReminderMessage(const std::string& userName, int playerLevel) {
    // Widened before the addition, so a level at the int maximum gives 2147483657 instead of
    // overflowing; level 5 asks for 15.
    return userName + ", can you clear level " + std::to_string(static_cast<long long>(playerLevel) + 10) + "?";
}

void NotifyManager::Start() {
    LocalNotifications::CancelAllNotifications();
    const SaveState& state = SaveManager::instance->state;
    // 86000 s is 400 s short of a full day.
    SetLocalNotification("VR AR Zentara", ReminderMessage(state.userName, state.playerLevel), 86000, 0);
}

void NotifyManager::SetLocalNotification(const std::string& title, const std::string& msg, int timeInSecs, int id) {
    NotificationParams request;
    request.id = id;
    request.delaySeconds = timeInSecs;
    request.sound = true;
    request.title = title;
    request.message = msg;
    request.ticker = "Ticker";
    request.smallIcon = NotificationIcon::Message;
    request.vibrate = true;
    request.light = true;
    request.smallIconColor = Color(0, 0.5f, 0, 1);
    request.largeIcon = "app_icon";
    LocalNotifications::SendNotification(request);
}

void NotifyManager::CancelAllNotifications() { LocalNotifications::CancelAllNotifications(); }
