/*
 * Drives ad objects over AdNetwork, which supplies the delay, the fill draw and the full-screen
 * display and is given record lines for the steps taken. A load goes from LoadAd to StartLoad,
 * waits, draws a fill and then raises the loaded or failed event through ToGame. Show takes a
 * loaded ad off the object and hands callbacks to ShowFullScreen, while a banner has no Show and
 * goes up from its own load answer. Initialize has to run before a load starts; that flag and a
 * weak reference to the newest banner are the shared state.
 */
#include "platform/services/MobileAds.h"

#include "platform/services/AdNetwork.h"
#include "platform/services/AdPanel.h"
#include "platform/settings/Settings.h"

namespace platform::MobileAds {
namespace {

struct State {
    bool initialized = false;
    // Weak, so this entry does not keep a banner alive: once the game lets go of it,
    // bannerOnScreen returns null.
    std::weak_ptr<BannerView> banner;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Initialize(const std::string& appId) {
    AdNetwork::detail::Record("mobile.initialize " + appId);
    S().initialized = true;
}

bool isInitialized() { return S().initialized; }

void AdObject::StartLoad(const std::string& kind, std::weak_ptr<AdObject> self, std::function<void(bool)> onAnswer) {
    AdNetwork::detail::Record("mobile.load " + kind + " " + adUnitId_);
    // A call made while a load is pending or after a fill is dropped without an event. A load that
    // did not fill leaves these flags false, so the same object can ask again.
    if (loading_ || loaded_ || shown_ || destroyed_) return;  // an ad object loads once
    loading_ = true;
    // Read now and not when the answer comes, so an Initialize during the wait does not help a
    // load started before it.
    const bool sdkReady = S().initialized;
    AdNetwork::detail::After(AdNetwork::detail::LoadSeconds(), [self, sdkReady, onAnswer = std::move(onAnswer)] {
        auto ad = self.lock();
        if (!ad || ad->destroyed_) return;
        ad->loading_ = false;
        // When the SDK was not ready, the && leaves DrawFill uncalled and the load counts as not
        // filled.
        ad->loaded_ = sdkReady && AdNetwork::detail::DrawFill(AdNetwork::Sdk::Mobile);
        // The object is locked and checked again here, because it may be released or destroyed
        // before the answer runs.
        AdNetwork::detail::ToGame([self, onAnswer] {
            auto answered = self.lock();
            if (answered && !answered->destroyed_) onAnswer(answered->loaded_);
        });
    });
}

std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& adUnitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(adUnitId));
}

void RewardedAd::LoadAd(const AdRequest&) {
    // The bare this holds because StartLoad calls the answer only while it has the object locked.
    StartLoad("rewarded", weak_from_this(), [this](bool filled) {
        (filled ? OnAdLoaded : OnAdFailedToLoad).Raise(*this);
    });
}

void RewardedAd::Show() {
    AdNetwork::detail::Record("mobile.show rewarded " + adUnitId_);
    if (!IsLoaded()) return;
    // Clearing loaded_ makes a second Show return at the check above; shown_ keeps StartLoad from
    // loading the object again.
    loaded_ = false;
    shown_ = true;
    // The SDK holds an ad while it is on screen, whoever else lets go of it.
    auto self = shared_from_this();
    AdNetwork::detail::ShowFullScreen("rewarded " + adUnitId_, [self] {
        auto ad = self;
        if (ad->destroyed_) return;
        if (Settings::GetBool("ads.sdk.mobileRewards", true)) {
            AdNetwork::detail::Record("mobile.rewarded " + ad->adUnitId_);
            ad->OnUserEarnedReward.Raise(*ad, Reward{"coins", 1});
        }
        ad->OnAdClosed.Raise(*ad);
    }, {});
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(adUnitId));
}

void InterstitialAd::LoadAd(const AdRequest&) {
    StartLoad("interstitial", weak_from_this(), [this](bool filled) {
        (filled ? OnAdLoaded : OnAdFailedToLoad).Raise(*this);
    });
}

void InterstitialAd::Show() {
    AdNetwork::detail::Record("mobile.show interstitial " + adUnitId_);
    if (!IsLoaded()) return;
    loaded_ = false;
    shown_ = true;
    onScreen_ = true;
    auto self = shared_from_this();
    // The close callback owns the ad while it is up; the click callback holds it weakly and so
    // adds nothing to its life.
    std::weak_ptr<InterstitialAd> weak = self;
    AdNetwork::detail::ShowFullScreen(
        "interstitial " + adUnitId_,
        [self] {
            auto ad = self;
            if (ad->destroyed_) return;
            ad->onScreen_ = false;
            ad->OnAdClosed.Raise(*ad);
        },
        [weak] {
            if (auto ad = weak.lock()) ad->Click();
        });
}

void InterstitialAd::Click() {
    if (!onScreen_ || destroyed_) return;
    AdNetwork::detail::Record("mobile.click interstitial " + adUnitId_);
    OnAdLeavingApplication.Raise(*this);
}

void InterstitialAd::Destroy() {
    AdNetwork::detail::Record("mobile.destroy interstitial " + adUnitId_);
    destroyed_ = true;
    onScreen_ = false;
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize, AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(adUnitId, position));
}

void BannerView::LoadAd(const AdRequest&) {
    StartLoad("banner", weak_from_this(), [this](bool filled) {
        if (filled) {
            // Set before OnAdLoaded is raised, so a listener already finds this banner through
            // bannerOnScreen.
            S().banner = weak_from_this();
            AdNetwork::detail::Record("mobile.banner shown " + adUnitId_);
            std::weak_ptr<BannerView> weak = weak_from_this();
            AdPanel::ShowBanner([weak] {
                if (auto banner = weak.lock()) banner->Click();
            });
        }
        (filled ? OnAdLoaded : OnAdFailedToLoad).Raise(*this);
    });
}

void BannerView::Click() {
    if (!onScreen()) return;
    AdNetwork::detail::Record("mobile.click banner " + adUnitId_);
    OnAdLeavingApplication.Raise(*this);
}

void BannerView::Destroy() {
    AdNetwork::detail::Record("mobile.destroy banner " + adUnitId_);
    // loaded_ stays set, but IsLoaded also tests destroyed_, so onScreen turns false from here.
    destroyed_ = true;
}

std::shared_ptr<BannerView> bannerOnScreen() {
    auto banner = S().banner.lock();
    return banner && banner->onScreen() ? banner : nullptr;
}

void ResetForTests() { S() = State{}; }

}  // namespace platform::MobileAds
