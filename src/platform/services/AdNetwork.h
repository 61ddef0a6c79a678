// What the two ad SDKs share on this platform: the simulated network behind them. It decides
// from settings whether a request fills and how a shown ad ends, delivers every SDK event on the
// main thread after a set real time, and records every request for tests and the simulator.
//
// Settings (table [ads.sdk]): videoFill / mobileFill — "always", "never" or a chance such as "30%";
// videoPlacements — the placements that fill from start-up ("video,rewardedVideo");
// videoResult — "finished", "skipped" or "failed"; mobileRewards — a closed rewarded ad paid out;
// loadSeconds, showSeconds — real seconds until a load answers and until a shown ad closes;
// seed — the network's own random draws (never the game's generator).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::AdNetwork {

enum class Sdk { Video, Mobile };

/// True while a full-screen ad of either SDK is on screen.
bool showingFullScreen();
/// When set (the desktop app), a shown ad waits for the player to close its panel once
/// showSeconds have passed; otherwise it closes itself after showSeconds (headless).
void SetPlayerCloses(bool value);
bool playerCloses();

/// Every request made of the SDKs so far, oldest first, e.g. "video.show rewardedVideo".
const std::vector<std::string>& requests();
/// How many recorded requests begin with `prefix`.
int CountRequests(const std::string& prefix);

/// Engine: delivers the events that are due; called once a frame (step 1). The network goes on
/// while an ad has the screen, but what it raises for the game waits for the game's next frame.
void Poll();
/// Engine: forgets every pending event, the record, the panel and both SDKs' state.
void ResetForTests();

namespace detail {
void Record(std::string request);
/// Draws whether a load of that SDK fills, per its fill setting.
bool DrawFill(Sdk sdk);
double LoadSeconds();
double ShowSeconds();
/// Runs `event` `seconds` of real time from now (next frame at the earliest), ads on screen or not.
void After(double seconds, std::function<void()> event);
/// Raises an event for the game: at once in a game frame, else in the game's next frame.
void ToGame(std::function<void()> event);
/// Puts the full-screen panel up, which takes the screen from the game. `onClosed` runs in the
/// game's first frame after it went away (by time or by the player); a click on the ad reaches
/// `onClick` then too.
void ShowFullScreen(const std::string& title, std::function<void()> onClosed, std::function<void()> onClick);
}  // namespace detail

}  // namespace platform::AdNetwork
