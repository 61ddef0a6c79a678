// The mobile-ads SDK: a rewarded ad, an interstitial and a bottom banner by ad-unit id. Each ad
// object loads once; it reports is-loaded only after a load that filled, is shown at most once,
// and raises its events on the main thread. Objects are shared: a pending answer for an object
// nobody holds any more is dropped.
#pragma once

#include <memory>
#include <string>

#include "platform/services/AdEvent.h"

namespace platform::MobileAds {

/// Starts the SDK with the app id. Loads made before it never fill.
void Initialize(const std::string& appId);
bool isInitialized();

/// An ad request; the game sends the default one, with no targeting.
struct AdRequest {
    static AdRequest Default() { return {}; }
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdSize { Banner };  // the standard 320 × 50 banner
enum class AdPosition { Top, Bottom };

/// What every ad object has: its unit id and the load state.
class AdObject {
public:
    virtual ~AdObject() = default;
    const std::string& adUnitId() const { return adUnitId_; }
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }

protected:
    explicit AdObject(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    /// Asks the network; `onAnswer(filled)` runs later unless the object is gone or destroyed.
    void StartLoad(const std::string& kind, std::weak_ptr<AdObject> self, std::function<void(bool)> onAnswer);

    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
};

class RewardedAd : public AdObject, public std::enable_shared_from_this<RewardedAd> {
public:
    static std::shared_ptr<RewardedAd> Create(const std::string& adUnitId);
    void LoadAd(const AdRequest& request);
    /// Shows a loaded ad full screen; when it closes, pays out (per the settings) and closes.
    void Show();

    AdEvent<RewardedAd&> OnAdLoaded;
    AdEvent<RewardedAd&> OnAdFailedToLoad;
    AdEvent<RewardedAd&, const Reward&> OnUserEarnedReward;
    AdEvent<RewardedAd&> OnAdClosed;

private:
    using AdObject::AdObject;
};

class InterstitialAd : public AdObject, public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> Create(const std::string& adUnitId);
    void LoadAd(const AdRequest& request);
    void Show();
    /// The player clicked the ad on screen: it leaves the app for the advertiser.
    void Click();
    /// Frees the ad; it raises nothing more and never reports loaded again.
    void Destroy();

    AdEvent<InterstitialAd&> OnAdLoaded;
    AdEvent<InterstitialAd&> OnAdFailedToLoad;
    AdEvent<InterstitialAd&> OnAdClosed;
    AdEvent<InterstitialAd&> OnAdLeavingApplication;

private:
    using AdObject::AdObject;
    bool onScreen_ = false;
};

class BannerView : public AdObject, public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
    /// A banner that loads shows itself at its position.
    void LoadAd(const AdRequest& request);
    /// The player clicked the banner: it leaves the app for the advertiser.
    void Click();
    void Destroy();
    AdPosition position() const { return position_; }
    bool onScreen() const { return IsLoaded(); }

    AdEvent<BannerView&> OnAdLoaded;
    AdEvent<BannerView&> OnAdFailedToLoad;
    AdEvent<BannerView&> OnAdLeavingApplication;

private:
    BannerView(std::string adUnitId, AdPosition position) : AdObject(std::move(adUnitId)), position_(position) {}
    AdPosition position_;
};

/// The banner on screen now (the newest loaded one), or null.
std::shared_ptr<BannerView> bannerOnScreen();

/// Engine: forgets the SDK's state (tests).
void ResetForTests();

}  // namespace platform::MobileAds
