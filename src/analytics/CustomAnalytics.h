// The event logger: every event is sent at once as a form POST of its own to the analytics
// endpoint of the game server (setting server.baseUrl), with the anonymous analytics player
// id. Nothing is queued or retried and the answer is never read. It also reports new and
// returning users, the retention marks and the play-time events T2, T5, T10 and T30.
//
//   CustomAnalytics::LogEvent("Career Win");   // does nothing while no logger exists
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "analytics/AnalyticsSaveManager.h"
#include "platform/scene/Component.h"

class CustomAnalytics : public platform::Component {
public:
    static constexpr std::string_view analyticsPath = "/databasemanager/analytics/analytics.php";

    /// The one live logger.
    static inline platform::Ref<CustomAnalytics> instance;
    /// Told every event name (spaces already underscores) as a logger sends it; the headless
    /// runner prints them.
    static inline std::function<void(const std::string&)> eventLogged;

    /// Spaces become underscores, then one send starts on the live logger; returns at once.
    /// Without a logger it does nothing.
    static void LogEvent(std::string_view eventName);
    /// Sends one event from the next frame on.
    platform::Routine UpdateEventCo(std::string eventName);
    /// The start-of-run report: new or returning user, retention marks, app opens.
    void CheckStandardEvents();
    /// Counts minutes of game time and logs T2, T5, T10 and T30.
    platform::Routine TimePlayedCo();

    int minutesPlayed() const { return timePlayed; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void CreatePlayerId();

    std::string tableName = "Zentara";
    std::string tableNamePlayers;
    int timePlayed = 0;
    platform::Ref<Quorin::Analytics::SaveManager> saveManager;
};
