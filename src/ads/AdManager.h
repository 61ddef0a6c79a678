// The one place the game asks for an ad. The video-ads network serves first, the mobile-ads
// network only when the video network has nothing ready; a rewarded request that neither can
// serve tells the player so. Persistent for the whole run.
#pragma once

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
    void RewardAd();
    /// An ad was watched to the end. Nothing is granted for it.
    void OnAdCompleted() {}

    /// Kind of the last request: 0 interstitial, 1 rewarded.
    int lastRequestKind() const { return adID; }

private:
    void SelectAndShowRewardAd();
    void SelectAndShowInterstitialAd();

    int adID = 0;
};
