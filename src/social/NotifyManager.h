// The daily reminder: every start of its scene withdraws the reminders scheduled before and
// schedules one for 86000 s later that challenges the player by name to clear a level ten
// above their career level.
#pragma once

#include <string>

#include "platform/scene/Component.h"

class NotifyManager : public platform::Component {
public:
    static inline platform::Ref<NotifyManager> instance;

    void Awake() override { instance = this; }
    void Start() override;

    /// Schedules one notification `timeInSecs` seconds from now, with sound, vibration, light and
    /// the message icon in green.
    void SetLocalNotification(const std::string& title, const std::string& msg, int timeInSecs, int id);
    /// Withdraws every notification the game has scheduled.
    void CancelAllNotifications();
    /// userName + ", can you clear level " + (playerLevel + 10) + "?"
    static std::string ReminderMessage(const std::string& userName, int playerLevel);
};
