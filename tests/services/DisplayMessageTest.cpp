// Toasts: shown for their time of real time; a newer one replaces the text, the earliest hides.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"
#include "services/DisplayMessage.h"

using namespace platform;

namespace {

class DisplayMessageTest : public zentara::test::EngineTest {
protected:
    // The panel and its text are wired up before the frame runs, because the component starts in
    // that frame and hides the panel there.
    DisplayMessageTest() {
        GameObject* go = Make("Info");
        toast = go->AddComponent<DisplayMessage>();
        toast->infoGo = Make("Panel", &go->transform());
        toast->infoTxt = Make("Text", &toast->infoGo->transform())->AddComponent<Text>();
        Frames(1);
    }
    bool Shown() const { return toast->infoGo->activeSelf(); }

    DisplayMessage* toast;
};

TEST_F(DisplayMessageTest, ThePanelIsHiddenFromTheStart) { EXPECT_FALSE(Shown()); }

TEST_F(DisplayMessageTest, AMessageShowsForThreeRealSecondsAlsoWhileThePauseLasts) {
    // At scale 0 the game time stands still, so the message can end only if its length is counted
    // in real time.
    Time::timeScale = 0;
    DisplayMessage::instance->ShowMsg("No Ad Available, Check Internet Connection!");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(toast->infoTxt->text, "No Ad Available, Check Internet Connection!");
    RunSeconds(2.9);
    EXPECT_TRUE(Shown());
    RunSeconds(0.2);
    EXPECT_FALSE(Shown());
}

TEST_F(DisplayMessageTest, ASecondMessageReplacesTheTextAndTheFirstOneHidesThePanel) {
    toast->ShowMsg("first");
    RunSeconds(2);
    toast->ShowMsg("second");
    EXPECT_EQ(toast->infoTxt->text, "second");
    // Now 2.9 s after the first message. The next 0.2 s pass its 3 s end, and the panel hides
    // although the second message is only 1.1 s old.
    RunSeconds(0.9);
    EXPECT_TRUE(Shown());
    RunSeconds(0.2);
    EXPECT_FALSE(Shown());
    // This takes the second message to 4.1 s, past its own end as well.
    RunSeconds(3);
    EXPECT_FALSE(Shown()) << "the second message does not bring it back";
}

TEST_F(DisplayMessageTest, AMessageOfItsOwnLengthZeroHidesOnTheNextFrame) {
    toast->ShowMsg("blink", 0);
    EXPECT_TRUE(Shown());
    Frames(1);
    EXPECT_FALSE(Shown());
    // The same toast is used again, which shows that the finished message leaves no timer behind
    // to cut this one short.
    toast->ShowMsg("longer", 5);
    RunSeconds(4.9);
    EXPECT_TRUE(Shown());
    RunSeconds(0.2);
    EXPECT_FALSE(Shown());
}

// What the scene hands the panel for the start (the save's notices) is shown as it starts.
TEST_F(DisplayMessageTest, TheNoticesAtStartAreShownAsThePanelStarts) {
    // A second toast is needed because the fixture's one has already started, too late for it to
    // ask for notices.
    GameObject* go = Make("Info");
    auto* toast = go->AddComponent<DisplayMessage>();
    toast->infoGo = Make("Panel", &go->transform());
    toast->infoTxt = Make("Text", &toast->infoGo->transform())->AddComponent<Text>();
    toast->noticesAtStart = [] { return std::vector<std::string>{"restored"}; };
    Frames(1);
    EXPECT_TRUE(toast->infoGo->activeSelf());
    EXPECT_EQ(toast->infoTxt->text, "restored");
    RunSeconds(5.1);
    EXPECT_FALSE(toast->infoGo->activeSelf());
}

}  // namespace
