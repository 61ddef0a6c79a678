// Ad arbitration and the two network adapters, on the platform's ad SDKs: which network serves,
// the toast, the events logged, the preloading of the mobile ads, and the persistent singletons.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdManager.h"
#include "ads/GoogleAd.h"
#include "ads/MSAds.h"
#include "ads/VideoAds.h"
#include "analytics/AnalyticsSaveManager.h"
#include "analytics/CustomAnalytics.h"
#include "persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/Find.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdPanel.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"
#include "ui/DisplayMessage.h"
#include "ui/OfferPopup.h"

using namespace platform;

namespace {

const char* const kNoAd = "No Ad Available, Check Internet Connection!";

// Runs the ad classes against the platform's ad SDKs with a preferences store of its own. A test
// calls Start with the fill answers it wants, makes requests through the manager or an adapter,
// lets time pass, and then reads the SDK request log, the logged events and the toast.
class AdManagerTest : public zentara::test::EngineTest {
protected:
    // Members are constructed before this body runs, so the temporary directory exists when the
    // store is opened in it. The shipped settings are loaded here so that a test's own values, set
    // later, override them.
    AdManagerTest() {
        Settings::Reset();
        Settings::LoadShipped();
        if (auto error = PlayerPrefs::Open(dataDir.path())) ADD_FAILURE() << *error;
        CustomAnalytics::eventLogged = [this](const std::string& name) { events.push_back(name); };
    }
    // The event callback captures this fixture, so it is detached before anything is torn down.
    // The engine stops while the store is still open, and the store closes before dataDir, being a
    // member, is destroyed.
    ~AdManagerTest() override {
        CustomAnalytics::eventLogged = nullptr;
        Engine::Shutdown();
        PlayerPrefs::Close();
        Settings::Reset();
    }

    /// The persistent managers of the first scene and a scene toast; the networks answer as
    /// `videoFill` and `mobileFill` say. Runs until the first loads have answered.
    void Start(const char* videoFill, const char* mobileFill) {
        // Set before the adapters exist, because their first loads are already answered according
        // to these values.
        Settings::Set("ads.sdk.videoFill", videoFill);
        Settings::Set("ads.sdk.mobileFill", mobileFill);
        Make("SaveManager")->AddComponent<SaveManager>();
        Make("AnalyticsStore")->AddComponent<Quorin::Analytics::SaveManager>();
        Make("Analytics")->AddComponent<CustomAnalytics>();
        GameObject* ads = Make("Ads");
        manager = ads->AddComponent<AdManager>();
        video = ads->AddComponent<VideoAds>();
        google = ads->AddComponent<GoogleAd>();
        ads->AddComponent<MSAds>();
        manager->videoAdsScript = video;
        manager->googleAdScript = google;
        GameObject* info = Make("Info");
        toast = info->AddComponent<DisplayMessage>();
        toast->infoGo = Make("Panel", &info->transform());
        toast->infoTxt = Make("Text", &toast->infoGo->transform())->AddComponent<Text>();
        // The same 1.1 seconds are used in later tests to let a refill answer.
        RunSeconds(1.1);
    }
    // Counts exact names, so a click event such as Interstitial_Ad_Clicked is not counted as
    // Interstitial_Ad.
    int Logged(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
    // Matches by prefix: "mobile.show" covers rewarded and interstitial ads alike, while
    // "mobile.show rewarded" narrows it to one kind.
    static int Asked(const std::string& prefix) { return AdNetwork::CountRequests(prefix); }
    bool ToastShown() const { return toast->infoGo->activeSelf(); }

    zentara::testing::TempDir dataDir;
    std::vector<std::string> events;
    AdManager* manager = nullptr;
    VideoAds* video = nullptr;
    GoogleAd* google = nullptr;
    DisplayMessage* toast = nullptr;
};

TEST_F(AdManagerTest, TheAdaptersStartTheirSdksWithTheAndroidIdsAndLoadInOrder) {
    Start("always", "always");
    const auto& asked = AdNetwork::requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "video.initialize zentara-video-android test"), asked.end());
    EXPECT_EQ(video->gameId(), "zentara-video-android");
    // Only the mobile requests are gathered, so the order between the two networks is left open.
    // Comparing the whole list checks the order within the mobile network and also fails on a
    // repeated load.
    std::vector<std::string> mobile;
    for (const auto& r : asked)
        if (r.starts_with("mobile.initialize") || r.starts_with("mobile.load")) mobile.push_back(r);
    EXPECT_EQ(mobile, (std::vector<std::string>{"mobile.initialize zentara-mobile-app",
                                                "mobile.load rewarded zentara-reward-android",
                                                "mobile.load interstitial zentara-interstitial-android",
                                                "mobile.load banner zentara-banner-android"}));
    EXPECT_EQ(MobileAds::bannerOnScreen(), google->bannerView) << "the banner shows itself once loaded";
    GameObject* banner = FindByName(AdPanel::kBannerName);
    ASSERT_NE(banner, nullptr);
    // The id check applies to every text of the banner, but the advertised name has to appear in
    // just one of them, hence the flag collected over the loop.
    bool named = false;
    for (Text* text : banner->GetComponentsInChildren<Text>()) {
        EXPECT_EQ(text->text.find("zentara-banner"), std::string::npos) << "no id on screen: " << text->text;
        EXPECT_NE(text->text, "VR AR ZENTARA") << "the banner advertises our other games, not this one";
        named = named || text->text == "KAVRIK";
    }
    EXPECT_TRUE(named) << "the banner is our house ad for another of our games";
}

TEST_F(AdManagerTest, TheVideoNetworkServesFirstAndTheMobileAdStaysLoadedForLater) {
    Start("always", "always");
    manager->ShowInterstitialAd();
    EXPECT_EQ(Asked("video.show video"), 1);
    EXPECT_EQ(Asked("mobile.show"), 0);
    EXPECT_TRUE(google->IsInterstitialAdLoaded());
    // Long enough for the interstitial to leave the screen before the next request; other tests
    // find it gone after 5.1 seconds.
    RunSeconds(6);
    manager->RewardAd();
    EXPECT_EQ(Asked("video.show rewardedVideo"), 1);
    EXPECT_TRUE(google->IsRewardAdLoaded());
    EXPECT_FALSE(ToastShown());
    // The kind follows the latest request: 1 after a rewarded ad, 0 after an interstitial.
    EXPECT_EQ(manager->lastRequestKind(), 1);
}

TEST_F(AdManagerTest, OnlyTheMobileNetworkReadyServesARewardedAdAndLoadsTheNextAtOnce) {
    Start("never", "always");
    // Remembered before the request, because RewardAd puts the next ad in its place at once.
    const auto shown = google->rewardBasedVideoAd;
    manager->RewardAd();
    EXPECT_EQ(Asked("mobile.show rewarded"), 1);
    // One load from start-up and one made inside RewardAd; no frame has run in between.
    EXPECT_EQ(Asked("mobile.load rewarded"), 2);
    EXPECT_NE(google->rewardBasedVideoAd, shown);
    EXPECT_FALSE(google->IsRewardAdLoaded()) << "the next one is still loading";
    EXPECT_FALSE(ToastShown());
    RunSeconds(1.1);
    EXPECT_TRUE(google->IsRewardAdLoaded());
}

TEST_F(AdManagerTest, WithNeitherReadyAnInterstitialIsStillLoggedWithoutAToastAndARewardedAdToasts) {
    Start("never", "never");
    // The interstitial goes first, so the toast check after it cannot be upset by the toast that
    // the rewarded request raises.
    manager->ShowInterstitialAd();
    Frames(1);
    EXPECT_EQ(Logged("Interstitial_Ad"), 1);
    EXPECT_EQ(manager->lastRequestKind(), 0);
    EXPECT_FALSE(ToastShown());
    EXPECT_FALSE(AdNetwork::showingFullScreen());
    manager->RewardAd();
    EXPECT_TRUE(ToastShown());
    EXPECT_EQ(toast->infoTxt->text, kNoAd);
    RunSeconds(3.1);
    EXPECT_FALSE(ToastShown());
}

TEST_F(AdManagerTest, AFailedMobileLoadIsNotRetried) {
    Start("never", "never");
    // Five requests are all logged, yet the load count stays at the single one from start-up, even
    // after three more seconds.
    for (int i = 0; i < 5; ++i) manager->ShowInterstitialAd();
    RunSeconds(3);
    EXPECT_EQ(Asked("mobile.load interstitial"), 1);
    EXPECT_EQ(Asked("mobile.show"), 0);
    EXPECT_EQ(Logged("Interstitial_Ad"), 5);
}

TEST_F(AdManagerTest, AClosedMobileInterstitialIsDestroyedAndThePreloadedOneServesTheNextRequest) {
    Start("never", "always");
    // Kept so that the closed ad can still be examined once the adapter holds its successor.
    const auto first = google->interstitialBasedAd;
    manager->ShowInterstitialAd();
    EXPECT_EQ(Asked("mobile.show interstitial"), 1);
    // Covers both the closing of the first ad and the loading of the next, which the second
    // request needs.
    RunSeconds(5.1);
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(first->OnAdClosed.count(), 0) << "the handler was detached from the closed ad";
    ASSERT_TRUE(google->IsInterstitialAdLoaded());
    manager->ShowInterstitialAd();
    EXPECT_EQ(Asked("mobile.show interstitial"), 2);
    EXPECT_TRUE(AdNetwork::showingFullScreen());
}

// The tokens offer's video pays only when it is watched to the end, on either network; the
// interstitials never pay.
struct RewardCase {
    const char* name;
    const char* videoFill;
    const char* videoResult;
    // Matters only when videoFill is "never", since a ready video network serves first.
    bool mobileRewards;
    // The expected balance after the ad; it equals the grant because the player starts with none.
    int tokens;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const RewardCase& c, std::ostream* out) { *out << c.name; }

// TEST_P needs a fixture that carries a parameter, which the plain one lacks.
class RewardedAdTest : public AdManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedAdTest, AWatchedVideoGrantsTheOffersTokensAndOtherwiseNothing) {
    const RewardCase& c = GetParam();
    // These go in ahead of Start, whose fill settings complete the case before any ad is
    // requested.
    Settings::Set("ads.sdk.videoResult", c.videoResult);
    Settings::Set("ads.sdk.mobileRewards", c.mobileRewards ? "true" : "false");
    Start(c.videoFill, "always");
    // Drops what start-up logged, so that the count below covers this offer alone.
    events.clear();
    // The grant is a callback that must run only when the ad pays: a finished video leaves 100
    // tokens, a skipped one 0.
    manager->RewardAd([] { OfferPopup::GrantTokens(100); });
    RunSeconds(5.1);
    EXPECT_FALSE(AdNetwork::showingFullScreen());
    EXPECT_EQ(SaveManager::instance->state.tokens, c.tokens);
    // Reloading replaces the balance in memory with the stored one, so a grant that was never
    // saved would show up as 0.
    SaveManager::instance->Load();
    EXPECT_EQ(SaveManager::instance->state.tokens, c.tokens) << "saved at once";
    EXPECT_EQ(Logged("RewardTokens"), c.tokens ? 1 : 0);
    if (c.tokens) EXPECT_EQ(toast->infoTxt->text, "+100 TOKENS");

    // A finished interstitial afterwards pays nothing more.
    manager->ShowInterstitialAd();
    // A callback left over from the offer would raise the balance to 200 here.
    RunSeconds(5.1);
    EXPECT_EQ(SaveManager::instance->state.tokens, c.tokens);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores. In MobileClosedEarly, "never" passes the request on to
// the mobile network, which then withholds the reward, so 0 tokens are expected.
INSTANTIATE_TEST_SUITE_P(Results, RewardedAdTest,
                         ::testing::Values(RewardCase{"VideoFinished", "always", "finished", true, 100},
                                           RewardCase{"VideoSkipped", "always", "skipped", true, 0},
                                           RewardCase{"VideoFailed", "always", "failed", true, 0},
                                           RewardCase{"MobileRewarded", "never", "finished", true, 100},
                                           RewardCase{"MobileClosedEarly", "never", "finished", false, 0}),
                         [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, WatchingAdsWithoutAnOfferChangesNoSavedValue) {
    Start("always", "always");
    // The whole stored text is compared, so a change to any saved field is caught, not just one to
    // the tokens.
    const std::string before = PlayerPrefs::GetString(SaveManager::key);
    manager->RewardAd();  // the video network's rewarded placement
    RunSeconds(5.1);
    EXPECT_EQ(Asked("video.result rewardedVideo finished"), 1);
    Settings::Set("ads.sdk.videoFill", "never");  // the placement's refill comes back empty
    RunSeconds(1.1);
    manager->RewardAd();  // now the mobile network's, which pays out
    RunSeconds(5.1);
    EXPECT_EQ(Asked("mobile.rewarded"), 1);
    manager->ShowInterstitialAd();  // the video interstitial filled at start-up
    RunSeconds(5.1);
    EXPECT_EQ(Asked("video.result video finished"), 1);
    EXPECT_EQ(PlayerPrefs::GetString(SaveManager::key), before);
    EXPECT_EQ(SaveManager::instance->state, SaveState{} ) << "nothing granted in memory either";
}

TEST_F(AdManagerTest, ShowAdWithNoPlacementShowsTheDefaultOneAndAnUnreadyOneNothing) {
    Start("always", "always");
    video->ShowAd("");
    EXPECT_EQ(Asked("video.show video"), 1);
    // The first video has to be off the screen, so that it cannot be what keeps the second from
    // showing.
    RunSeconds(5.1);
    video->ShowAd("noSuchPlacementYet");  // asked about only now: not filled yet
    EXPECT_EQ(Asked("video.show noSuchPlacementYet"), 0);
}

TEST_F(AdManagerTest, ClicksThatLeaveTheAppAreLogged) {
    Start("never", "always");
    google->bannerView->Click();
    EXPECT_EQ(Logged("Banner_Ad_Clicked"), 1);
    // Taken before the request, so the click reaches the ad that was shown even if the adapter has
    // moved on to another.
    auto interstitial = google->interstitialBasedAd;
    manager->ShowInterstitialAd();
    interstitial->Click();
    EXPECT_EQ(Logged("Interstitial_Ad_Clicked"), 1);
}

TEST_F(AdManagerTest, LaterCopiesOfThePersistentAdObjectsDestroyThemselves) {
    Start("always", "always");
    GameObject* again = Make("Ads2");
    again->AddComponent<AdManager>();
    again->AddComponent<VideoAds>();
    again->AddComponent<GoogleAd>();
    // A frame passes before the checks, so they also cover what the copies would do in their first
    // frame, such as starting an SDK.
    Frames(1);
    EXPECT_EQ(AdManager::instance.get(), manager);
    EXPECT_EQ(VideoAds::instance.get(), video);
    EXPECT_EQ(GoogleAd::instance.get(), google);
    EXPECT_EQ(FindObjectsOfType<AdManager>().size(), 1u);
    EXPECT_EQ(Asked("video.initialize"), 1) << "the copy never started an SDK";
}

}  // namespace
