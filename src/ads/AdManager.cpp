/*
 * Picks an ad network for each request and holds the reward until the ad's outcome is reported. A
 * request records its kind in `adID` and sets or clears `pendingReward` before any ad is shown, so
 * a completion reported during the show call already finds them. A new request replaces a reward
 * still pending.
 */
#include "ads/AdManager.h"

#include "ads/GoogleAd.h"
#include "ads/VideoAds.h"
#include "analytics/CustomAnalytics.h"
#include "ui/DisplayMessage.h"

using namespace platform;

void AdManager::Awake() {
    if (instance && instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

void AdManager::ShowInterstitialAd() {
    CustomAnalytics::LogEvent("Interstitial Ad");
    adID = 0;
    pendingReward = nullptr;  // a finished interstitial grants nothing
    SelectAndShowInterstitialAd();
}

void AdManager::SelectAndShowInterstitialAd() {
    if (videoAdsScript->IsInterstitialAdLoaded()) videoAdsScript->ShowAd(videoAdsScript->interstitialPlacementId);
    else if (googleAdScript->IsInterstitialAdLoaded()) googleAdScript->ShowInterstitialAd();
}

void AdManager::RewardAd(std::function<void()> reward) {
    adID = 1;
    pendingReward = std::move(reward);
    SelectAndShowRewardAd();
}

void AdManager::OnAdCompleted() {
    if (adID != 1 || !pendingReward) return;
    // Moved out and cleared before the call, so a repeated completion grants nothing and a reward
    // that requests another ad keeps its new pending one.
    std::function<void()> reward = std::move(pendingReward);
    pendingReward = nullptr;
    reward();
}

void AdManager::SelectAndShowRewardAd() {
    if (videoAdsScript->IsRewardAdLoaded()) videoAdsScript->ShowAd(videoAdsScript->rewardPlacementId);
    else if (googleAdScript->IsRewardAdLoaded()) googleAdScript->ShowGoogleRewardAd();
    else {
        pendingReward = nullptr;
        DisplayMessage::instance->ShowMsg("No Ad Available, Check Internet Connection!");
    }
}
