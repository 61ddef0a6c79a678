// The one place the game asks for an ad. The video-ads network serves first, the mobile-ads
// network only when the video network has nothing ready; a rewarded request that neither can
// serve tells the player so. A rewarded ad watched to the end grants what its request offered;
// one skipped, failed or closed early grants nothing. Persistent for the whole run.
#pragma once

#include <functional>

#include "platform/scene/Component.h"

class VideoAds;
class GoogleAd;

class AdManager : public platform::Component {
public:
    static inline platform::Ref<AdManager> instance;

    platform::Ref<VideoAds> videoAdsScript;  // set in the scene
    platform::Ref<GoogleAd> googleAdScript;  // set in the scene

    void Awake() override;

    /// Logs "Interstitial Ad" and shows one if a network has one ready; otherwise nothing.
    void ShowInterstitialAd();
    /// Shows a rewarded ad, or the toast "No Ad Available, Check Internet Connection!".
    void RewardAd() { RewardAd(nullptr); }
    /// The same, and `reward` runs once if the player watches the ad to the end.
    void RewardAd(std::function<void()> reward);
    /// An ad was watched to the end: the pending reward, if a rewarded ad was asked for, is given.
    void OnAdCompleted();
    /// The ad on screen went away; a reward it had not yet earned is dropped.
    void OnAdDismissed() { pendingReward = nullptr; }

    /// Kind of the last request: 0 interstitial, 1 rewarded.
    int lastRequestKind() const { return adID; }

private:
    void SelectAndShowRewardAd();
    void SelectAndShowInterstitialAd();

    int adID = 0;
    std::function<void()> pendingReward;  // what the rewarded ad on screen will grant
};
