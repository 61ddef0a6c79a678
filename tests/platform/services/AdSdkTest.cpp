// The platform's two ad SDKs: fill from settings, answers after the set real time, show results,
// events of the mobile-ads objects, and the record of what was asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/scene/Find.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdPanel.h"
#include "platform/services/HouseAdArt.h"
#include "platform/services/MobileAds.h"
#include "platform/services/VideoAdsSdk.h"
#include "platform/settings/Settings.h"
#include "platform/input/InputFeed.h"
#include "platform/render/Sprite.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// Drives the two ad services by advancing the engine a set number of seconds and then reading
// readiness, events, results, the panel objects in the scene or the text record kept by AdNetwork.
// The fixture fixes one second for a load and five for a show, so runs of 1.1 and 5.1 seconds step
// just past an answer, and 0.9 and 4.9 stop just short of one. A test picks its fill, result or
// reward setting first, then asks for the ad, then lets time run, because answers arrive in later
// frames. Tests that loop over cases shut the engine down between them to begin with a fresh ad
// network.
class AdSdkTest : public zentara::test::EngineTest {
protected:
    // Both ad services take their times from these two settings. They are in place before a test
    // body runs, so the first load already uses them.
    AdSdkTest() {
        Settings::Set("ads.sdk.loadSeconds", "1.0");
        Settings::Set("ads.sdk.showSeconds", "5.0");
    }
    // The settings outlive the fixture, so a fill such as "never" would otherwise carry over into
    // the next test.
    ~AdSdkTest() override { Settings::Reset(); }
};

TEST_F(AdSdkTest, AVideoPlacementIsReadyOnlyOnceItsLoadTimeHasPassed) {
    EXPECT_FALSE(VideoAdsSdk::IsReady());
    VideoAdsSdk::Initialize("zentara-video-android", true);
    // The second argument of Initialize is visible here: true adds the word test at the end of the
    // record.
    EXPECT_EQ(AdNetwork::requests().front(), "video.initialize zentara-video-android test");
    EXPECT_FALSE(VideoAdsSdk::IsReady("rewardedVideo"));
    // The two runs stand on either side of the one-second load: 0.9 s is too early, 0.9 + 0.2 =
    // 1.1 s is past it.
    RunSeconds(0.9);
    EXPECT_FALSE(VideoAdsSdk::IsReady());
    RunSeconds(0.2);
    EXPECT_TRUE(VideoAdsSdk::IsReady()) << "the default placement loads from start-up";
    EXPECT_TRUE(VideoAdsSdk::IsReady("rewardedVideo"));
}

TEST_F(AdSdkTest, AVideoPlacementThatNeverFillsIsNeverReady) {
    Settings::Set("ads.sdk.videoFill", "never");
    VideoAdsSdk::Initialize("g", false);
    VideoAdsSdk::IsReady("rewardedVideo");
    // Three times the load time, so an answer that was merely late would still be caught.
    RunSeconds(3);
    EXPECT_FALSE(VideoAdsSdk::IsReady());
    EXPECT_FALSE(VideoAdsSdk::IsReady("rewardedVideo"));
}

TEST_F(AdSdkTest, AShownVideoReportsTheConfiguredResultWhenItClosesAndThenRefills) {
    struct Case {
        const char* setting;
        VideoAdsSdk::ShowResult expected;
    } cases[] = {{"finished", VideoAdsSdk::ShowResult::Finished},
                 {"skipped", VideoAdsSdk::ShowResult::Skipped},
                 {"failed", VideoAdsSdk::ShowResult::Failed}};
    for (const Case& c : cases) {
        // Each case needs its own start: the shutdown drops the placements and any show left from
        // the case before.
        Engine::Shutdown();
        // The inner quotes make the value a TOML string. The bare words used in other tests end up
        // the same, since Set keeps text that is not a TOML value as a string.
        Settings::Set("ads.sdk.videoResult", std::string("\"") + c.setting + "\"");
        VideoAdsSdk::Initialize("g", true);
        RunSeconds(1.1);
        // A list instead of a single value, so that a callback called twice fails the size check
        // below.
        std::vector<VideoAdsSdk::ShowResult> results;
        VideoAdsSdk::Show("video", {[&](VideoAdsSdk::ShowResult r) { results.push_back(r); }});
        EXPECT_TRUE(AdNetwork::showingFullScreen()) << c.setting;
        EXPECT_FALSE(VideoAdsSdk::IsReady("video")) << "a shown ad is used up";
        // The show lasts five seconds: nothing may be reported at 4.9 s, and exactly one result
        // must be there at 5.1 s.
        RunSeconds(4.9);
        EXPECT_TRUE(results.empty()) << c.setting;
        RunSeconds(0.2);
        ASSERT_EQ(results.size(), 1u) << c.setting;
        EXPECT_EQ(results[0], c.expected) << c.setting;
        EXPECT_FALSE(AdNetwork::showingFullScreen());
        // The refill takes a full load time of its own, counted from the close and not from the
        // show.
        RunSeconds(1.1);
        EXPECT_TRUE(VideoAdsSdk::IsReady("video")) << "the placement fills again after a show";
    }
}

TEST_F(AdSdkTest, ShowingAVideoThatIsNotReadyFailsOnTheNextFrameWithoutAPanel) {
    Settings::Set("ads.sdk.videoFill", "never");
    VideoAdsSdk::Initialize("g", true);
    RunSeconds(2);
    std::optional<VideoAdsSdk::ShowResult> result;
    // Without a name, Show uses the default placement, which the record below calls "video".
    VideoAdsSdk::Show({[&](VideoAdsSdk::ShowResult r) { result = r; }});
    EXPECT_FALSE(result.has_value()) << "answers never come back inside the asking call";
    EXPECT_FALSE(AdNetwork::showingFullScreen());
    // One frame is enough, because a refused show has no five seconds to wait for. The request is
    // still recorded although no ad appeared.
    Frames(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, VideoAdsSdk::ShowResult::Failed);
    EXPECT_EQ(AdNetwork::CountRequests("video.show video"), 1);
}

TEST_F(AdSdkTest, AChanceFillFillsSomeLoadsAndAnUnreadableOneWarnsAndFillsAll) {
    Settings::Set("ads.sdk.mobileFill", "50%");
    MobileAds::Initialize("app");
    // The list keeps the ads alive until their answers are due; an ad that nobody holds gets none.
    std::vector<std::shared_ptr<MobileAds::InterstitialAd>> ads;
    for (int i = 0; i < 200; ++i) {
        ads.push_back(MobileAds::InterstitialAd::Create("unit"));
        ads.back()->LoadAd(MobileAds::AdRequest::Default());
    }
    RunSeconds(1.1);
    int loaded = 0;
    for (auto& ad : ads) loaded += ad->IsLoaded();
    // With 200 loads at 50% about 100 fill, with a standard deviation of about 7. The limits lie
    // 40 away on each side, more than five deviations, so chance alone practically never fails the
    // test.
    EXPECT_GT(loaded, 60);
    EXPECT_LT(loaded, 140);

    Settings::Set("ads.sdk.mobileFill", "sometimes");
    auto ad = MobileAds::InterstitialAd::Create("unit");
    ad->LoadAd(MobileAds::AdRequest::Default());
    // The capture starts after LoadAd, so the warning it has to see comes while the load is being
    // answered, not from the request itself.
    platform::LogCapture log;
    RunSeconds(1.1);
    EXPECT_NE(log.text().find("ads.sdk.mobileFill"), std::string::npos);
    // A fill that cannot be read counts as a full one, so a typing mistake in the settings does
    // not take the ads away.
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdSdkTest, AMobileAdLoadsOnceAndRaisesLoadedOrFailed) {
    struct Case {
        const char* fill;
        bool initialized;
        bool loaded;
    } cases[] = {{"always", true, true}, {"never", true, false}, {"always", false, false}};
    for (const Case& c : cases) {
        // Clears the request record, which would otherwise hold four loads of this unit in the
        // second case, and undoes Initialize, which the third case depends on.
        Engine::Shutdown();
        Settings::Set("ads.sdk.mobileFill", c.fill);
        if (c.initialized) MobileAds::Initialize("app");
        auto ad = MobileAds::RewardedAd::Create("reward-unit");
        int loadedEvents = 0, failedEvents = 0;
        ad->OnAdLoaded.Add(this, [&](MobileAds::RewardedAd&) { ++loadedEvents; });
        ad->OnAdFailedToLoad.Add(this, [&](MobileAds::RewardedAd&) { ++failedEvents; });
        ad->LoadAd(MobileAds::AdRequest::Default());
        // The second request arrives while the first is still waiting. Both are recorded, but
        // together they raise a single event.
        ad->LoadAd(MobileAds::AdRequest::Default());
        RunSeconds(0.9);
        EXPECT_FALSE(ad->IsLoaded());
        RunSeconds(0.2);
        EXPECT_EQ(ad->IsLoaded(), c.loaded) << c.fill << c.initialized;
        // Exactly one of the two events is raised, once, whichever way the load goes.
        EXPECT_EQ(loadedEvents, c.loaded ? 1 : 0);
        EXPECT_EQ(failedEvents, c.loaded ? 0 : 1);
        EXPECT_EQ(AdNetwork::CountRequests("mobile.load rewarded reward-unit"), 2);
    }
}

TEST_F(AdSdkTest, ARewardedAdPaysOutAndClosesWhenItsTimeIsUpAndIsShownOnlyOnce) {
    MobileAds::Initialize("app");
    auto ad = MobileAds::RewardedAd::Create("r");
    std::vector<std::string> events;
    ad->OnUserEarnedReward.Add(this, [&](MobileAds::RewardedAd&, const MobileAds::Reward&) { events.push_back("reward"); });
    ad->OnAdClosed.Add(this, [&](MobileAds::RewardedAd&) { events.push_back("closed"); });
    // Empty braces build a default request, as AdRequest::Default() does in other tests.
    ad->LoadAd({});
    ad->Show();
    EXPECT_FALSE(AdNetwork::showingFullScreen()) << "not loaded yet: nothing shows";
    RunSeconds(1.1);
    ad->Show();
    EXPECT_TRUE(AdNetwork::showingFullScreen());
    // Showing uses up the load, so the same object cannot be shown again.
    EXPECT_FALSE(ad->IsLoaded());
    RunSeconds(5.1);
    // The order matters: the reward comes before the close, so a game that goes on at the close
    // already knows whether to pay out.
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"}));
    ad->Show();
    // Longer than a whole show, so a second showing of the used ad would have added its events by
    // now.
    RunSeconds(6);
    EXPECT_EQ(events.size(), 2u);

    Settings::Set("ads.sdk.mobileRewards", "false");
    auto unpaid = MobileAds::RewardedAd::Create("r");
    unpaid->OnUserEarnedReward.Add(this, [&](MobileAds::RewardedAd&, const MobileAds::Reward&) { events.push_back("reward"); });
    unpaid->LoadAd({});
    RunSeconds(1.1);
    unpaid->Show();
    RunSeconds(5.1);
    // Only the reward handler is attached to this ad, so a third entry could mean nothing but a
    // payout despite the setting.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AdSdkTest, AnInterstitialClosesRaisesItsClickWhileOnScreenAndFallsSilentOnceDestroyed) {
    MobileAds::Initialize("app");
    auto ad = MobileAds::InterstitialAd::Create("i");
    int closed = 0, clicks = 0;
    ad->OnAdClosed.Add(this, [&](MobileAds::InterstitialAd&) { ++closed; });
    ad->OnAdLeavingApplication.Add(this, [&](MobileAds::InterstitialAd&) { ++clicks; });
    ad->LoadAd({});
    RunSeconds(1.1);
    // The ad is loaded but not shown yet; a click counts only between Show and the close.
    ad->Click();
    EXPECT_EQ(clicks, 0) << "not on screen";
    ad->Show();
    ad->Click();
    EXPECT_EQ(clicks, 1);
    RunSeconds(5.1);
    EXPECT_EQ(closed, 1);

    auto other = MobileAds::InterstitialAd::Create("i");
    other->OnAdClosed.Add(this, [&](MobileAds::InterstitialAd&) { ++closed; });
    other->LoadAd({});
    RunSeconds(1.1);
    other->Show();
    // Destroyed in the middle of its show: the handler shares the counter with the first ad, so a
    // late close event would make it 2.
    other->Destroy();
    RunSeconds(5.1);
    EXPECT_EQ(closed, 1) << "a destroyed ad raises nothing";
    EXPECT_FALSE(other->IsLoaded());
}

TEST_F(AdSdkTest, AHandlerDetachedByItsOwnerIsNotCalledAgain) {
    AdEvent<int> event;
    int a = 0, b = 0;
    // Only the addresses of these two are used, as the keys by which handlers are added and
    // removed.
    int ownerA, ownerB;
    event.Add(&ownerA, [&](int v) { a += v; });
    event.Add(&ownerB, [&](int v) { b += v; });
    // Removes both handlers of ownerA while the event is being raised, so Raise has to cope with
    // its list changing under it. The first raise gives a = 1 and b = 1 before the removal; the
    // second reaches only the other owner and gives b = 2.
    event.Add(&ownerA, [&](int) { event.Remove(&ownerA); });
    event.Raise(1);
    event.Raise(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(AdSdkTest, ALoadedBannerShowsItselfAtTheBottomAndReportsClicks) {
    MobileAds::Initialize("app");
    auto banner = MobileAds::BannerView::Create("b", MobileAds::AdSize::Banner, MobileAds::AdPosition::Bottom);
    int clicks = 0;
    banner->OnAdLeavingApplication.Add(this, [&](MobileAds::BannerView&) { ++clicks; });
    banner->LoadAd({});
    EXPECT_EQ(MobileAds::bannerOnScreen(), nullptr);
    // No Show call follows: a banner puts itself on screen as soon as its load succeeds, unlike
    // the full-screen ads.
    RunSeconds(1.1);
    EXPECT_EQ(MobileAds::bannerOnScreen(), banner);
    EXPECT_EQ(banner->position(), MobileAds::AdPosition::Bottom);
    banner->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdSdkTest, AnswersAreTimedOnRealTimeWhileTheGameIsPaused) {
    // Scaled game time stands still from here on, so the load can only finish if it is measured in
    // real time.
    Time::timeScale = 0;
    MobileAds::Initialize("app");
    auto ad = MobileAds::InterstitialAd::Create("i");
    ad->LoadAd({});
    RunSeconds(1.1);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdSdkTest, AnAnswerForAnAdNobodyHoldsIsDropped) {
    MobileAds::Initialize("app");
    // The only pointer to the ad is a temporary that ends with this statement, so the ad is gone
    // when its answer falls due. The request stays in the record all the same.
    MobileAds::InterstitialAd::Create("i")->LoadAd({});
    RunSeconds(1.1);  // must not touch freed memory (the sanitizer run checks)
    EXPECT_EQ(AdNetwork::CountRequests("mobile.load interstitial i"), 1);
}

// Every text of a UI tree, for checking what a player can read on it.
std::vector<std::string> TextsUnder(GameObject& root) {
    std::vector<std::string> texts;
    for (Text* text : root.GetComponentsInChildren<Text>()) texts.push_back(text->text);
    return texts;
}

TEST_F(AdSdkTest, AShownAdIsOurHouseAdOverEverythingThatGoesWhenTheAdCloses) {
    VideoAdsSdk::Initialize("zentara-video", true);
    RunSeconds(1.1);
    VideoAdsSdk::Show("rewardedVideo", {});
    GameObject* panel = FindByName(AdPanel::kName);
    ASSERT_NE(panel, nullptr);
    // The ad has its own canvas with a high sorting order, which draws it over canvases with a
    // lower one.
    EXPECT_GT(panel->GetComponent<Canvas>()->sortingOrder, 1000);
    const auto texts = TextsUnder(*panel);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "VR AR ZENTARA"), texts.end()) << "the game's own name";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ad"), texts.end()) << "marked as an ad";
    // The names of the placement and of the game id are for the record only and must not reach a
    // player's eyes.
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("rewardedVideo"), std::string::npos) << text;
        EXPECT_EQ(text.find("zentara-video"), std::string::npos) << text;
    }
    Image* art = panel->transform().Find("Ad")->GetComponent<Image>();
    ASSERT_TRUE(art->sprite && art->sprite->texture) << "the neon poster";
    EXPECT_EQ(AdNetwork::requests().back(), "panel.show video rewardedVideo") << "the record still says what was shown";
    // With no player asked to close it, the panel removes itself once the five seconds are over.
    RunSeconds(5.1);
    EXPECT_EQ(FindByName(AdPanel::kName), nullptr);
}

// The house ad plays like a video: its picture changes, its robots fly, its name grows in, and
// the timeline at the bottom runs full by the time the Close button wakes.
TEST_F(AdSdkTest, TheHouseAdMovesAndItsTimelineRunsToTheCloseButton) {
    // Keeps the panel standing after the five seconds. Without it the panel would be gone at the
    // last checks, and the reference below with it.
    AdNetwork::SetPlayerCloses(true);
    VideoAdsSdk::Initialize("g", true);
    RunSeconds(1.1);
    VideoAdsSdk::Show({});
    AdPanel& panel = *FindByName(AdPanel::kName)->GetComponent<AdPanel>();
    struct Look {
        const Sprite* picture;
        Vector2 robot;
        float robotScale;
        int titleSize;
        float played;
        std::string countdown;
    };
    // Takes copies of the values that change, so that two moments can be compared. The picture
    // pointer serves only to tell one frame from another.
    auto look = [&] {
        return Look{panel.art->sprite.get(), RectTransform::Of(panel.robots[0]->gameObject()).anchorMin,
                    panel.robots[0]->transform().localScale().x, panel.title.back()->fontSize,
                    panel.timeline->fillAmount(), panel.countdown->text};
    };
    const Look first = look();
    EXPECT_EQ(first.countdown, "Close in 5");
    EXPECT_LT(first.played, 0.05f);
    EXPECT_LT(first.titleSize, AdPanel::kTitleSize / 2) << "the name grows in";
    RunSeconds(1.25);  // a loop and a quarter: another frame of the grid
    const Look later = look();
    EXPECT_NE(later.picture, first.picture) << "the grid moves";
    EXPECT_NE(later.robot, first.robot) << "the robots fly";
    EXPECT_EQ(later.titleSize, AdPanel::kTitleSize);
    // 1.25 s of a 5 s show is 0.25; the tolerance of 0.02 allows for 0.1 s of frame rounding.
    EXPECT_NEAR(later.played, 0.25f, 0.02f);
    // The countdown rounds up: 3.75 s are left, and it shows 4.
    EXPECT_EQ(later.countdown, "Close in 4");
    // 1.25 + 3.9 = 5.15 s, just past the show time, so the bar is full and the button can be
    // pressed.
    RunSeconds(3.9);
    EXPECT_FLOAT_EQ(panel.timeline->fillAmount(), 1.0f);
    EXPECT_EQ(panel.countdown->text, "Close");
    EXPECT_TRUE(panel.closeButton->interactable);
}

// The banner takes turns with the studio's other games and opens the page of the one it shows.
TEST_F(AdSdkTest, TheBannerAdvertisesOurOtherGamesInTurnAndOpensTheOneShown) {
    // Gives the game that will be on the strip at the press below a page of its own, so the opened
    // address can be recognised.
    Settings::SetString("pages.fyrlonStorePage", "https://play.example.com/fyrlon");
    MobileAds::Initialize("app");
    auto banner = MobileAds::BannerView::Create("unit", MobileAds::AdSize::Banner, MobileAds::AdPosition::Bottom);
    banner->LoadAd({});
    RunSeconds(1.1);
    GameObject* strip = FindByName(AdPanel::kBannerName);
    ASSERT_NE(strip, nullptr);
    auto shownName = [&] { return strip->transform().Find("Banner/Name")->GetComponent<Text>()->text; };
    std::vector<std::string> names;
    // One round more than there are games, so the last name shows that the turn starts again from
    // the first.
    for (std::size_t i = 0; i < HouseAdArt::kSiblingGames.size() + 1; ++i) {
        names.push_back(shownName());
        // The banner is for the other games; this game's own name must not turn up on it.
        for (const std::string& text : TextsUnder(*strip)) EXPECT_EQ(text.find("ZENTARA"), std::string::npos) << text;
        // Each six seconds bring the next game. The last wait also counts: after KAVRIK in the
        // fifth round the strip moves on to FYRLON, the game whose page was set above.
        RunSeconds(6.0);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"KAVRIK", "FYRLON", "GRIMBAL", "SOLVANE", "KAVRIK"}));
    strip->transform().Find("Banner")->GetComponent<Button>()->Press();
    ASSERT_FALSE(Application::openedUrls().empty());
    EXPECT_EQ(Application::openedUrls().back(), "https://play.example.com/fyrlon") << "the page of the game shown";
    // A press on the strip goes through the banner's own click, so it is recorded under the
    // banner's unit.
    EXPECT_EQ(AdNetwork::CountRequests("mobile.click banner unit"), 1);
}

TEST_F(AdSdkTest, WhenThePlayerClosesTheAdTheCloseButtonWakesUpAfterTheShowTime) {
    AdNetwork::SetPlayerCloses(true);
    VideoAdsSdk::Initialize("g", true);
    RunSeconds(1.1);
    std::optional<VideoAdsSdk::ShowResult> result;
    VideoAdsSdk::Show({[&](VideoAdsSdk::ShowResult r) { result = r; }});
    // This reference holds only while the panel stands, so after the closing press the test asks
    // AdNetwork and the scene instead.
    AdPanel& panel = *FindByName(AdPanel::kName)->GetComponent<AdPanel>();
    RunSeconds(2);
    EXPECT_FALSE(panel.closeButton->interactable);
    EXPECT_EQ(panel.countdown->text, "Close in 3");
    // A press on a button that is not interactable does nothing, so the show goes on.
    panel.closeButton->Press();
    EXPECT_FALSE(result.has_value()) << "not closable yet";
    // Twelve seconds in all, far beyond the five of the show: in this mode time alone does not
    // close the ad.
    RunSeconds(10);
    EXPECT_TRUE(AdNetwork::showingFullScreen()) << "it waits for the player";
    EXPECT_TRUE(panel.closeButton->interactable);
    EXPECT_EQ(panel.countdown->text, "Close");
    panel.closeButton->Press();
    // The ad leaves the screen with the press itself, while the game's callback waits for the next
    // frame, as every answer does.
    EXPECT_FALSE(AdNetwork::showingFullScreen());
    EXPECT_FALSE(result.has_value()) << "the game hears of it in its own next frame";
    Frames(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, VideoAdsSdk::ShowResult::Finished);
    EXPECT_EQ(FindByName(AdPanel::kName), nullptr);
}

TEST_F(AdSdkTest, TheBackKeyClosesAFullScreenAdOnceItMayBeClosed) {
    AdNetwork::SetPlayerCloses(true);
    VideoAdsSdk::Initialize("g", true);
    RunSeconds(1.1);
    VideoAdsSdk::Show({});
    for (double wait : {2.0, 4.0}) {
        RunSeconds(wait);
        InputFeed::PressKey(KeyCode::Escape);
        Frames(1);
        // The key has to be let go, with a frame to notice it, or the second round would not count
        // as a new press.
        InputFeed::ReleaseKey(KeyCode::Escape);
        Frames(1);
    }
    EXPECT_EQ(AdNetwork::CountRequests("panel.close"), 1) << "at 2 s it stays, at 6 s it goes";
    EXPECT_FALSE(AdNetwork::showingFullScreen());
}

TEST_F(AdSdkTest, APressOnAShownInterstitialLeavesTheAppAndTheBannerStripReportsItsClicks) {
    MobileAds::Initialize("app");
    auto ad = MobileAds::InterstitialAd::Create("i");
    auto banner = MobileAds::BannerView::Create("zentara-banner-unit", MobileAds::AdSize::Banner, MobileAds::AdPosition::Bottom);
    int adClicks = 0, bannerClicks = 0;
    ad->OnAdLeavingApplication.Add(this, [&](MobileAds::InterstitialAd&) { ++adClicks; });
    banner->OnAdLeavingApplication.Add(this, [&](MobileAds::BannerView&) { ++bannerClicks; });
    ad->LoadAd({});
    banner->LoadAd({});
    EXPECT_EQ(FindByName(AdPanel::kBannerName), nullptr);
    RunSeconds(1.1);
    // This is the button inside the strip, the same object the banner test reaches as a child of
    // the strip.
    GameObject* strip = FindByName("Banner");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(RectTransform::Of(*strip).anchorMin.y, 0) << "at the bottom";
    strip->GetComponent<Button>()->Press();
    // The game is running while a banner is shown, so this click is heard at once, unlike the one
    // on the full-screen ad below.
    EXPECT_EQ(bannerClicks, 1);
    for (const std::string& text : TextsUnder(*strip)) EXPECT_EQ(text.find("zentara-banner"), std::string::npos) << text;
    ad->Show();
    Frames(1);
    FindByName(AdPanel::kName)->GetComponent<AdPanel>()->adButton->Press();
    EXPECT_EQ(adClicks, 0) << "the game runs again before it hears of the click";
    // Runs past the end of the show: the ad closes, the game goes on and the held click is
    // delivered once.
    RunSeconds(5.1);
    EXPECT_EQ(adClicks, 1);
}

TEST_F(AdSdkTest, AShownInterstitialClosesEvenWhenItsHolderLetsGoOfIt) {
    MobileAds::Initialize("app");
    auto ad = MobileAds::InterstitialAd::Create("i");
    int closed = 0;
    ad->OnAdClosed.Add(this, [&](MobileAds::InterstitialAd&) { ++closed; });
    ad->LoadAd({});
    RunSeconds(1.1);
    ad->Show();
    // Lets go of the only outside pointer during the show. The show keeps the ad and its handlers
    // alive until the close event, whereas a load still waiting for its answer does not.
    ad.reset();
    RunSeconds(5.1);
    EXPECT_EQ(closed, 1);
}

}  // namespace
