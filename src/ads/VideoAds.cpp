/*
 * Plays videos by placement and reports how they ended. Awake claims the single instance and reads
 * the game ids, Start initializes the SDK with one of them, and ShowAd hands over a callback that
 * leads to AdManager.
 */
#include "ads/VideoAds.h"

#include "ads/AdManager.h"
#include "platform/settings/Settings.h"

using namespace platform;

void VideoAds::Awake() {
    if (instance && instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
    googleID = Settings::GetString("ads.videoGameIdAndroid");
    iosID = Settings::GetString("ads.videoGameIdIos");
}

void VideoAds::Start() {
    adUnitID = googleID;
    VideoAdsSdk::Initialize(adUnitID, true);
}

bool VideoAds::IsRewardAdLoaded() const { return VideoAdsSdk::IsReady(rewardPlacementId); }

bool VideoAds::IsInterstitialAdLoaded() const { return VideoAdsSdk::IsReady(interstitialPlacementId); }

void VideoAds::ShowAd(const std::string& placementId) {
    Ref<VideoAds> self = this;
    VideoAdsSdk::ShowOptions options{[self](VideoAdsSdk::ShowResult result) {
        if (self) self->AdCallbackhandler(result);
    }};
    if (placementId.empty()) {
        // When nothing is ready the options are dropped and the callback never runs, so AdManager
        // hears nothing.
        if (VideoAdsSdk::IsReady()) VideoAdsSdk::Show(std::move(options));
    } else if (VideoAdsSdk::IsReady(placementId)) {
        VideoAdsSdk::Show(placementId, std::move(options));
    }
}

void VideoAds::AdCallbackhandler(VideoAdsSdk::ShowResult result) {
    // A finished video makes both calls, completion before dismissal; any other result makes only
    // the second.
    if (result == VideoAdsSdk::ShowResult::Finished) AdManager::instance->OnAdCompleted();
    AdManager::instance->OnAdDismissed();
}
