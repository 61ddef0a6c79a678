// The video-ads SDK: rewarded and interstitial videos by placement name. A placement fills a
// while after start-up (or after it was shown) as the network's fill setting says; showing a
// ready placement puts the full-screen ad up and reports how it ended through the callback.
#pragma once

#include <functional>
#include <string>

namespace platform::VideoAdsSdk {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

/// The SDK's default placement: what a request naming no placement gets.
inline constexpr const char* kDefaultPlacement = "video";

/// Starts the SDK; placements begin to load. A second call is recorded and changes nothing.
void Initialize(const std::string& gameId, bool testMode);
bool isInitialized();
/// Whether the default placement, or the named one, has an ad ready to show now.
bool IsReady();
bool IsReady(const std::string& placementId);
/// Shows the default or the named placement. One that is not ready reports Failed (next frame).
void Show(ShowOptions options);
void Show(const std::string& placementId, ShowOptions options);

/// Engine: forgets the SDK's state (tests).
void ResetForTests();

}  // namespace platform::VideoAdsSdk
