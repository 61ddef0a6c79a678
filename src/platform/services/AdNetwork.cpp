#include "platform/services/AdNetwork.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include "platform/log/Log.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/services/AdPanel.h"
#include "platform/services/MobileAds.h"
#include "platform/services/VideoAdsSdk.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"

namespace platform::AdNetwork {
namespace {

struct Pending {
    double dueAt;
    std::function<void()> event;
};

struct State {
    std::vector<std::string> requests;
    std::map<std::uint64_t, Pending> pending;  // by ticket: delivery keeps the order of scheduling
    std::vector<std::function<void()>> forTheGame;  // raised while an ad had the screen, in order
    std::uint64_t nextTicket = 1;
    std::mt19937 rng;
    bool seeded = false;
    bool playerCloses = false;
    int fullScreenShown = 0;
};

State& S() {
    static State state;
    return state;
}

std::mt19937& Rng() {
    State& s = S();
    if (!s.seeded) {
        s.rng.seed(static_cast<std::uint32_t>(Settings::GetInt("ads.sdk.seed", 1)));
        s.seeded = true;
    }
    return s.rng;
}

// "always", "never", or a chance such as "30%"; anything else warns once per read and counts
// as "always", so a typo never silently turns the ads off.
double FillChance(const char* key) {
    const std::string text = Settings::GetString(key, "always");
    if (text == "always") return 1.0;
    if (text == "never") return 0.0;
    char* end = nullptr;
    const double percent = std::strtod(text.c_str(), &end);
    if (end != text.c_str() && std::string_view(end) == "%" && percent >= 0.0 && percent <= 100.0)
        return percent / 100.0;
    Log::Warning(std::string("the setting ") + key +
                 " should be \"always\", \"never\" or a chance such as \"30%\"; using \"always\"");
    return 1.0;
}

}  // namespace

bool showingFullScreen() { return S().fullScreenShown > 0; }
void SetPlayerCloses(bool value) { S().playerCloses = value; }
bool playerCloses() { return S().playerCloses; }

const std::vector<std::string>& requests() { return S().requests; }

int CountRequests(const std::string& prefix) {
    return static_cast<int>(std::count_if(S().requests.begin(), S().requests.end(),
                                          [&](const std::string& r) { return r.starts_with(prefix); }));
}

void Poll() {
    State& s = S();
    if (!ScreenTakeover::active())
        for (auto& event : std::exchange(s.forTheGame, {})) event();
    // Events may schedule more events; those wait for a later frame.
    std::vector<std::uint64_t> due;
    for (auto& [ticket, p] : s.pending)
        if (p.dueAt <= Time::realtimeSinceStartup + 1e-9) due.push_back(ticket);
    for (std::uint64_t ticket : due) {
        auto it = s.pending.find(ticket);
        if (it == s.pending.end()) continue;  // gone: an earlier event reset the network
        auto event = std::move(it->second.event);
        s.pending.erase(it);
        event();
    }
}

void ResetForTests() {
    State& s = S();
    s.requests.clear();
    s.pending.clear();
    s.forTheGame.clear();
    s.seeded = false;
    s.playerCloses = false;
    s.fullScreenShown = 0;
    VideoAdsSdk::ResetForTests();
    MobileAds::ResetForTests();
}

namespace detail {

void Record(std::string request) { S().requests.push_back(std::move(request)); }

bool DrawFill(Sdk sdk) {
    const double chance = FillChance(sdk == Sdk::Video ? "ads.sdk.videoFill" : "ads.sdk.mobileFill");
    if (chance >= 1.0) return true;
    if (chance <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(Rng()) < chance;
}

double LoadSeconds() { return std::max(0.0, Settings::GetDouble("ads.sdk.loadSeconds", 1.0)); }
double ShowSeconds() { return std::max(0.0, Settings::GetDouble("ads.sdk.showSeconds", 5.0)); }

void After(double seconds, std::function<void()> event) {
    State& s = S();
    const std::uint64_t ticket = s.nextTicket++;
    // Never within the frame that asked: SDK answers always come back later, as on a phone.
    const double dueAt = Time::realtimeSinceStartup + std::max(seconds, 1e-6);
    s.pending.emplace(ticket, Pending{dueAt, std::move(event)});
}

void ToGame(std::function<void()> event) {
    if (ScreenTakeover::active()) S().forTheGame.push_back(std::move(event));
    else event();
}

void ShowFullScreen(const std::string& title, std::function<void()> onClosed, std::function<void()> onClick) {
    State& s = S();
    ++s.fullScreenShown;
    Record("panel.show " + title);
    auto closed = std::make_shared<bool>(false);
    auto panel = std::make_shared<Ref<AdPanel>>();
    // The panel gives the screen back first; the SDK's own events follow in the game's next frame.
    auto close = [closed, panel, onClosed = std::move(onClosed)] {
        if (*closed) return;
        *closed = true;
        --S().fullScreenShown;
        Record("panel.close");
        if (*panel) (*panel)->Dismiss();
        ToGame(onClosed);
    };
    auto click = [onClick = std::move(onClick)] {
        if (onClick) ToGame(onClick);
    };
    // Headless nobody is there to close it: the ad ends itself once it may be closed.
    *panel = &AdPanel::Open(ShowSeconds(), !s.playerCloses, close, click);
}

}  // namespace detail
}  // namespace platform::AdNetwork
