// Adapter of the video-ads network: rewarded and interstitial videos by placement. Persistent.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/services/VideoAdsSdk.h"

class VideoAds : public platform::Component {
public:
    static inline platform::Ref<VideoAds> instance;

    std::string rewardPlacementId = "rewardedVideo";
    std::string interstitialPlacementId = "video";

    void Awake() override;
    void Start() override;

    bool IsRewardAdLoaded() const;
    bool IsInterstitialAdLoaded() const;
    /// Shows the placement ("" for the network's default one) if it is ready; otherwise nothing.
    void ShowAd(const std::string& placementId);

    /// The game id in use; "" until start-up.
    const std::string& gameId() const { return adUnitID; }

private:
    void AdCallbackhandler(platform::VideoAdsSdk::ShowResult result);

    std::string googleID;  // game id of the Android build: the one used
    std::string iosID;     // game id of the iOS build: kept, not read
    std::string adUnitID;
};
