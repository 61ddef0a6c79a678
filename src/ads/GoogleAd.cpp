/*
 * Loads the rewarded, interstitial and banner ads and passes their events on. Awake claims the
 * single instance and reads the ids from the settings; Start then runs InitMobileAds, which starts
 * the SDK and the three first loads. Later the Show methods display an ad that is ready and start
 * loading its successor. Rewards and dismissals end at AdManager, clicks at CustomAnalytics.
 */
#include "ads/GoogleAd.h"

#include "ads/AdManager.h"
#include "analytics/CustomAnalytics.h"
#include "platform/settings/Settings.h"

using namespace platform;
using namespace platform::MobileAds;

void GoogleAd::Awake() {
    // A later copy removes its own object and returns before it touches instance, so the first
    // adapter keeps its loaded ads.
    if (instance && instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
    appId = Settings::GetString("ads.mobileAppId");
    rewardGoogleID = Settings::GetString("ads.rewardUnitAndroid");
    rewardIosID = Settings::GetString("ads.rewardUnitIos");
    interstitialGoogleId = Settings::GetString("ads.interstitialUnitAndroid");
    interstitialIosId = Settings::GetString("ads.interstitialUnitIos");
    bannerGoogleId = Settings::GetString("ads.bannerUnitAndroid");
    bannerIosId = Settings::GetString("ads.bannerUnitIos");
}

void GoogleAd::InitMobileAds() {
    MobileAds::Initialize(appId);
    // The load methods read these ids, so they are set before the first load; until here they are
    // empty.
    rewardAdUnitId = rewardGoogleID;
    interstitialAdUnitId = interstitialGoogleId;
    bannerAdUnitId = bannerGoogleId;
    LoadRewardBasedVideoAd();
    LoadInterstitialBasedAd();
    LoadBannerAd();
}

// Handlers reach this adapter through a Ref: an SDK event for a destroyed adapter does nothing.
void GoogleAd::LoadRewardBasedVideoAd() {
    rewardBasedVideoAd = RewardedAd::Create(rewardAdUnitId);
    rewardBasedVideoAd->LoadAd(AdRequest::Default());
    Ref<GoogleAd> self = this;
    rewardBasedVideoAd->OnUserEarnedReward.Add(this, [self](RewardedAd& sender, const Reward& reward) {
        if (self) self->RewardBasedVideoAd_OnAdRewarded(sender, reward);
    });
    // Closed before the reward was earned, the ad grants nothing.
    rewardBasedVideoAd->OnAdClosed.Add(this, [](RewardedAd&) {
        // Runs on any close of the ad, after an earned reward too.
        if (AdManager::instance) AdManager::instance->OnAdDismissed();
    });
}

void GoogleAd::LoadInterstitialBasedAd() {
    interstitialBasedAd = InterstitialAd::Create(interstitialAdUnitId);
    interstitialBasedAd->LoadAd(AdRequest::Default());
    Ref<GoogleAd> self = this;
    interstitialBasedAd->OnAdClosed.Add(this, [self](InterstitialAd& sender) {
        if (self) self->InterstitialBasedAd_OnAdClosed(sender);
    });
    interstitialBasedAd->OnAdLeavingApplication.Add(this, [self](InterstitialAd& sender) {
        if (self) self->HandleOnIAdLeavingApplication(sender);
    });
}

void GoogleAd::LoadBannerAd() {
    bannerView = BannerView::Create(bannerAdUnitId, AdSize::Banner, AdPosition::Bottom);
    bannerView->LoadAd(AdRequest::Default());
    Ref<GoogleAd> self = this;
    bannerView->OnAdLeavingApplication.Add(this, [self](BannerView& sender) {
        if (self) self->HandleOnAdLeavingApplication(sender);
    });
}

// The pointer is null until InitMobileAds has run, which counts as not loaded.
bool GoogleAd::IsRewardAdLoaded() const { return rewardBasedVideoAd && rewardBasedVideoAd->IsLoaded(); }

bool GoogleAd::IsInterstitialAdLoaded() const { return interstitialBasedAd && interstitialBasedAd->IsLoaded(); }

void GoogleAd::ShowGoogleRewardAd() {
    // Show comes first because the load replaces the pointer. A call while the ad is still loading
    // drops that ad and starts over, so ask IsRewardAdLoaded before calling.
    if (IsRewardAdLoaded()) rewardBasedVideoAd->Show();
    LoadRewardBasedVideoAd();
}

void GoogleAd::ShowInterstitialAd() {
    if (IsInterstitialAdLoaded()) interstitialBasedAd->Show();
    LoadInterstitialBasedAd();
}

void GoogleAd::InterstitialBasedAd_OnAdClosed(InterstitialAd& sender) {
    // Works on sender, because ShowInterstitialAd has by now put the next ad into
    // interstitialBasedAd; destroying the member would lose that one.
    sender.OnAdClosed.Remove(this);
    sender.Destroy();
}

void GoogleAd::RewardBasedVideoAd_OnAdRewarded(RewardedAd&, const Reward&) { AdManager::instance->OnAdCompleted(); }

// Leaving the application is what counts as a click here.
void GoogleAd::HandleOnIAdLeavingApplication(InterstitialAd&) { CustomAnalytics::LogEvent("Interstitial Ad Clicked"); }

void GoogleAd::HandleOnAdLeavingApplication(BannerView&) { CustomAnalytics::LogEvent("Banner Ad Clicked"); }
