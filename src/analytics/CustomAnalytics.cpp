/*
 * Turns moments of play into named events and posts them to the game server, using the saved
 * analytics record for the player id and for what earlier starts have reported. Start makes sure
 * an id exists before the start-of-run report, then launches the minute counter. Both feed
 * LogEvent, the static entry that hands each name to a coroutine on the live logger. The save
 * manager must have published itself before Start runs, because Start dereferences it at once.
 */
#include "analytics/CustomAnalytics.h"

#include <algorithm>

#include "persistence/PersistentSingleton.h"
#include "platform/math/Random.h"
#include "platform/math/Saturating.h"
#include "platform/net/Http.h"
#include "platform/settings/Settings.h"
#include "platform/time/Clock.h"

namespace {

// Trailing slashes go because analyticsPath begins with one; joining them unstripped would double
// it. An empty result means no server.
std::string ServerBase() {
    std::string base = platform::Settings::GetString("server.baseUrl");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

void CustomAnalytics::Awake() {
    PublishOrDestroy(instance, this);
    tableNamePlayers = tableName + "Players";
}

void CustomAnalytics::Start() {
    saveManager = Quorin::Analytics::SaveManager::instance;
    if (saveManager->state.playerId.empty()) CreatePlayerId();
    CheckStandardEvents();
    timePlayed = 0;
    StartRoutine(TimePlayedCo());
}

// Sends run as routines of this component too, so one still waiting for its frame ends along with
// the minute counter.
void CustomAnalytics::OnDisable() { StopAllRoutines(); }

void CustomAnalytics::CreatePlayerId() {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string id;
    // The 36 characters have indexes 0 to 35, so this relies on Range leaving out its upper bound.
    for (int i = 0; i < 12; ++i) id += alphabet[platform::Random::Range(0, static_cast<int>(alphabet.size()))];
    // The start time is set together with the id and before the save, so one write holds both; the
    // day marks are measured from it.
    saveManager->state.startTimeTicks = platform::Clock::NowTicks();
    saveManager->state.playerId = id;
    saveManager->UpdateState();
}

void CustomAnalytics::LogEvent(std::string_view eventName) {
    if (!instance) return;
    std::string name(eventName);
    std::replace(name.begin(), name.end(), ' ', '_');
    // The observer hears the name before the send starts, so it is told even when no server
    // address is set.
    if (eventLogged) eventLogged(name);
    instance->StartRoutine(instance->UpdateEventCo(std::move(name)));
}

// The name is taken by value because the coroutine suspends before using it, when the caller's
// string may be gone.
platform::Routine CustomAnalytics::UpdateEventCo(std::string eventName) {
    co_await platform::NextFrame();
    // The id is read now, so an event logged in the frame the id is created carries it.
    auto store = saveManager ? saveManager : Quorin::Analytics::SaveManager::instance;
    const std::string playerId = store ? store->state.playerId : std::string();
    const std::string base = ServerBase();
    if (base.empty()) co_return;  // no game server configured: the event is dropped
    platform::FormFields form;
    form.emplace_back("_tablename", tableName);
    form.emplace_back("_tablename2", tableNamePlayers);
    form.emplace_back("_playerid", playerId);
    form.emplace_back("_username", playerId);
    form.emplace_back("_event", eventName);
    co_await platform::Http::PostForm(base + std::string(analyticsPath), form);
}

void CustomAnalytics::CheckStandardEvents() {
    Quorin::Analytics::SaveManager& store = *saveManager;
    if (store.state.newUser) {
        // Cleared and saved before the event is sent, so a failed post does not make the next
        // start report a new user again.
        store.state.newUser = false;
        store.UpdateState();
        LogEvent("Android New User");
    } else {
        LogEvent("Android Old User");
    }
    // A stored start after now (the clock was set back) or so far off that the difference does
    // not fit counts as no time passed.
    const auto elapsed = platform::CheckedDifference(platform::Clock::NowTicks(), store.state.startTimeTicks);
    const double hours = elapsed && *elapsed > 0
                             ? static_cast<double>(*elapsed) / static_cast<double>(platform::Clock::TicksPerHour)
                             : 0.0;
    struct Mark {
        double hours;
        bool Quorin::Analytics::SaveState::*flag;
    };
    for (const Mark& mark : {Mark{24, &Quorin::Analytics::SaveState::D1}, Mark{168, &Quorin::Analytics::SaveState::D7},
                             Mark{720, &Quorin::Analytics::SaveState::D30}}) {
        // Each flag is set once and saved at once. A first start after 200 hours sets D1 and D7 in
        // the same pass and leaves D30, which needs 720.
        if (hours >= mark.hours && !(store.state.*mark.flag)) {
            store.state.*mark.flag = true;
            store.UpdateState();
        }
    }
    store.state.appOpen = platform::SaturatingAdd(store.state.appOpen, 1);
    store.UpdateState();
}

// Each case matches one exact minute, so an event is logged once per counter run; counting goes on
// after 30 for minutesPlayed.
platform::Routine CustomAnalytics::TimePlayedCo() {
    for (;;) {
        co_await platform::WaitSeconds(60);
        ++timePlayed;
        switch (timePlayed) {
            case 2: LogEvent("T2"); break;
            case 5: LogEvent("T5"); break;
            case 10: LogEvent("T10"); break;
            case 30: LogEvent("T30"); break;
            default: break;
        }
    }
}
