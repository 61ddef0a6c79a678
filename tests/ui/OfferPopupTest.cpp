// Offers: counted when asked for, opened after their delay of real time with only their button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsSaveManager.h"
#include "analytics/CustomAnalytics.h"
#include "platform/app/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "ui/OfferPopup.h"

using namespace platform;

namespace {

class OfferPopupTest : public zentara::test::EngineTest {
protected:
    // PlayerPrefs is open before the analytics objects are made. The frame at the end lets the
    // objects start, and events logged up to then are dropped, so a test sees only those it causes
    // itself.
    OfferPopupTest() {
        PlayerPrefs::Open(dir.path());
        MakeWith<Quorin::Analytics::SaveManager>("AnalyticsStore");
        MakeWith<CustomAnalytics>("Analytics");
        CustomAnalytics::eventLogged = [this](const std::string& name) { events.push_back(name); };
        GameObject* go = Make("Offers");
        popup = go->AddComponent<OfferPopup>();
        popup->offerPanel = Make("Panel", &go->transform());
        popup->freeEnergyAdBtn = Make("Energy", &popup->offerPanel->transform());
        popup->freeTokensAdBtn = Make("Tokens", &popup->offerPanel->transform());
        Frames(1);
        events.clear();
    }
    ~OfferPopupTest() override {
        // Taken off first: the hook writes into this fixture's events, which must not happen once
        // the fixture is gone.
        CustomAnalytics::eventLogged = nullptr;
        Engine::Shutdown();
        PlayerPrefs::Close();
    }
    bool Open() const { return popup->offerPanel->activeSelf(); }
    bool Energy() const { return popup->freeEnergyAdBtn->activeSelf(); }
    bool Tokens() const { return popup->freeTokensAdBtn->activeSelf(); }

    zentara::testing::TempDir dir;
    OfferPopup* popup;
    std::vector<std::string> events;
};

TEST_F(OfferPopupTest, TheTokensOfferIsCountedAtOnceAndOpensTwoRealSecondsLaterWhilePaused) {
    Time::timeScale = 0;
    popup->ShowTokensOfferPanel(2);
    EXPECT_EQ(events, std::vector<std::string>{"ShowTokensOffer"});
    EXPECT_FALSE(Open());
    // 1.9 s is before and 2.1 s after the delay of 2; at time scale 0 a scaled timer would not
    // move at all.
    RunSeconds(1.9);
    EXPECT_FALSE(Open());
    RunSeconds(0.2);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Tokens());
    EXPECT_FALSE(Energy());
}

TEST_F(OfferPopupTest, TheEnergyOfferWithNoDelayOpensOnTheNextFrame) {
    popup->ShowEnergyOfferPanel(0);
    EXPECT_EQ(events, std::vector<std::string>{"ShowEnergyOffer"});
    // A delay of 0 still waits for a frame, so the panel is not yet open within the call.
    EXPECT_FALSE(Open());
    Frames(1);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Energy());
    EXPECT_FALSE(Tokens());
}

TEST_F(OfferPopupTest, TheOfferThatOpensLastChoosesTheButton) {
    // Energy opens at 0.5 s and tokens at 1 s, though tokens was asked for first. By 1.1 s the
    // later opening has switched its own button on and the other one off.
    popup->ShowTokensOfferPanel(1);
    popup->ShowEnergyOfferPanel(0.5f);
    RunSeconds(1.1);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Tokens());
    EXPECT_FALSE(Energy());
}

TEST_F(OfferPopupTest, NoThanksIsCountedAndClosesCloseDoesNotCount) {
    popup->ShowEnergyOfferPanel(0);
    Frames(1);
    popup->OnClickNoThanks();
    EXPECT_FALSE(Open());
    EXPECT_EQ(events, (std::vector<std::string>{"ShowEnergyOffer", "OfferNoThanks"}));
    popup->ShowEnergyOfferPanel(0);
    Frames(1);
    popup->CloseOfferPanel();
    EXPECT_FALSE(Open());
    // The three are the first offer, the no-thanks and the second offer; CloseOfferPanel adds
    // none.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(OfferPopupTest, AnOfferStoppedBeforeItOpensStaysCounted) {
    popup->ShowTokensOfferPanel(1);
    // Switching the object off ends the wait, and switching it on does not resume it: after 2 s,
    // twice the delay, the panel is still closed, while the event logged by the call remains.
    popup->gameObject().SetActive(false);
    popup->gameObject().SetActive(true);
    RunSeconds(2);
    EXPECT_FALSE(Open());
    EXPECT_EQ(events, std::vector<std::string>{"ShowTokensOffer"});
}

}  // namespace
