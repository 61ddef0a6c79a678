/*
 * Each public request records its kind in adID, then asks the two adapters in turn and shows
 * through the first that has an ad loaded.
 */
#include "ads/AdManager.h"

#include "ads/GoogleAd.h"
#include "ads/VideoAds.h"
#include "analytics/CustomAnalytics.h"
#include "ui/DisplayMessage.h"

using namespace platform;

void AdManager::Awake() {
    // A later copy destroys its own object and leaves the first registered, so references to
    // instance stay good.
    if (instance && instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

void AdManager::ShowInterstitialAd() {
    // Logged before any network is asked, so the event counts requests, not ads shown.
    CustomAnalytics::LogEvent("Interstitial Ad");
    adID = 0;
    SelectAndShowInterstitialAd();
}

void AdManager::SelectAndShowInterstitialAd() {
    if (videoAdsScript->IsInterstitialAdLoaded()) videoAdsScript->ShowAd(videoAdsScript->interstitialPlacementId);
    else if (googleAdScript->IsInterstitialAdLoaded()) googleAdScript->ShowInterstitialAd();
}

void AdManager::RewardAd() {
    adID = 1;
    SelectAndShowRewardAd();
}

void AdManager::SelectAndShowRewardAd() {
    if (videoAdsScript->IsRewardAdLoaded()) videoAdsScript->ShowAd(videoAdsScript->rewardPlacementId);
    else if (googleAdScript->IsRewardAdLoaded()) googleAdScript->ShowGoogleRewardAd();
    else DisplayMessage::instance->ShowMsg("No Ad Available, Check Internet Connection!");
}
