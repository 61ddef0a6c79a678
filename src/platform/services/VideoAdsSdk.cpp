/*
 * Keeps a loading and a ready flag for each placement name and moves them through a cycle: a fill
 * is scheduled, its draw decides whether the placement is ready, showing uses that readiness up,
 * and the end of the ad starts the next fill. Before Initialize, IsReady answers false and starts
 * no fill. AdNetwork supplies the delays, the draws, the event record and the full-screen display.
 */
#include "platform/services/VideoAdsSdk.h"

#include <map>
#include <sstream>

#include "platform/services/AdNetwork.h"
#include "platform/settings/Settings.h"

namespace platform::VideoAdsSdk {
namespace {

struct Placement {
    bool ready = false;
    bool loading = false;
};

struct State {
    bool initialized = false;
    std::map<std::string, Placement> placements;
};

State& S() {
    static State state;
    return state;
}

// Does nothing while a fill is pending or an ad is waiting, so repeated calls schedule one draw.
// With the default settings Initialize asks for "video" more than once, and only the first call
// counts.
void Fill(const std::string& id) {
    Placement& p = S().placements[id];
    if (p.loading || p.ready) return;
    p.loading = true;
    AdNetwork::detail::After(AdNetwork::detail::LoadSeconds(), [id] {
        // Looked up again by name because ResetForTests may have replaced the map during the
        // delay, which would leave the earlier reference dangling.
        Placement& placed = S().placements[id];
        placed.loading = false;
        placed.ready = AdNetwork::detail::DrawFill(AdNetwork::Sdk::Video);
        AdNetwork::detail::Record(std::string("video.filled ") + id + (placed.ready ? " yes" : " no"));
    });
}

// A placement is known to the SDK once the game asks about it; it starts filling then.
Placement& Known(const std::string& id) {
    if (!S().placements.contains(id) && S().initialized) Fill(id);
    return S().placements[id];
}

// Read when an ad ends, so a changed setting affects the next result. Text other than "skipped" or
// "failed" counts as finished.
ShowResult ConfiguredResult() {
    const std::string text = Settings::GetString("ads.sdk.videoResult", "finished");
    if (text == "skipped") return ShowResult::Skipped;
    if (text == "failed") return ShowResult::Failed;
    return ShowResult::Finished;
}

}  // namespace

void Initialize(const std::string& gameId, bool testMode) {
    AdNetwork::detail::Record("video.initialize " + gameId + (testMode ? " test" : ""));
    State& s = S();
    if (s.initialized) return;
    s.initialized = true;
    // The placements set up for the game on the network start filling at once; others when asked.
    Fill(kDefaultPlacement);
    std::stringstream configured(Settings::GetString("ads.sdk.videoPlacements", "video,rewardedVideo"));
    for (std::string id; std::getline(configured, id, ',');)
        if (!id.empty()) Fill(id);
    for (auto& [id, placement] : s.placements) Fill(id);
}

bool isInitialized() { return S().initialized; }

bool IsReady() { return IsReady(kDefaultPlacement); }

bool IsReady(const std::string& placementId) { return S().initialized && Known(placementId).ready; }

void Show(ShowOptions options) { Show(kDefaultPlacement, std::move(options)); }

void Show(const std::string& placementId, ShowOptions options) {
    AdNetwork::detail::Record("video.show " + placementId);
    auto report = [callback = std::move(options.resultCallback)](ShowResult result) {
        if (callback) callback(result);
    };
    if (!IsReady(placementId)) {
        AdNetwork::detail::After(0, [report] { AdNetwork::detail::ToGame([report] { report(ShowResult::Failed); }); });
        return;
    }
    // Cleared before the ad goes up, so a second Show during it reports Failed instead of using
    // the same fill twice.
    S().placements[placementId].ready = false;
    AdNetwork::detail::ShowFullScreen("video " + placementId, [placementId, report] {
        const ShowResult result = ConfiguredResult();
        AdNetwork::detail::Record("video.result " + placementId +
                                  (result == ShowResult::Finished  ? " finished"
                                   : result == ShowResult::Skipped ? " skipped"
                                                                   : " failed"));
        // The game hears the result before the refill starts, so the placement is still not ready
        // inside the callback.
        report(result);
        Fill(placementId);
    }, {});
}

void ResetForTests() { S() = State{}; }

}  // namespace platform::VideoAdsSdk
