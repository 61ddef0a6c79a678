// Adapter of the mobile-ads network: one rewarded ad and one interstitial, each replaced by a
// fresh one the moment it is shown, and a bottom banner kept on screen for the whole run.
// Persistent.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/MobileAds.h"

class GoogleAd : public platform::Component {
public:
    static inline platform::Ref<GoogleAd> instance;

    std::shared_ptr<platform::MobileAds::RewardedAd> rewardBasedVideoAd;       // loading or loaded
    std::shared_ptr<platform::MobileAds::InterstitialAd> interstitialBasedAd;  // loading or loaded
    std::shared_ptr<platform::MobileAds::BannerView> bannerView;

    void Awake() override;
    void Start() override { InitMobileAds(); }

    bool IsRewardAdLoaded() const;
    bool IsInterstitialAdLoaded() const;
    /// Shows the rewarded ad if loaded; in every case a new one starts loading.
    void ShowGoogleRewardAd();
    /// Shows the interstitial if loaded; in every case a new one starts loading.
    void ShowInterstitialAd();

    void RewardBasedVideoAd_OnAdRewarded(platform::MobileAds::RewardedAd& sender,
                                         const platform::MobileAds::Reward& reward);
    void HandleOnIAdLeavingApplication(platform::MobileAds::InterstitialAd& sender);
    void HandleOnAdLeavingApplication(platform::MobileAds::BannerView& sender);

private:
    void InitMobileAds();
    void LoadRewardBasedVideoAd();
    void LoadInterstitialBasedAd();
    void LoadBannerAd();
    void InterstitialBasedAd_OnAdClosed(platform::MobileAds::InterstitialAd& sender);

    std::string appId;
    std::string rewardGoogleID, rewardIosID, rewardAdUnitId;
    std::string interstitialGoogleId, interstitialIosId, interstitialAdUnitId;
    std::string bannerGoogleId, bannerIosId, bannerAdUnitId;
};
