// The screen fader: fade-in at scene start, fade-out then a scene load, on real time.
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"
#include "ui/FadeManager.h"

using namespace platform;

namespace {

// Scene 2 holds the fader under test and scene 1 is where the fades lead. The fader belongs to
// scene 2, so once scene 1 is active the tests look only at the scene index, not at the fader or
// its colour.
class FadeManagerTest : public zentara::test::EngineTest {
protected:
    FadeManagerTest() {
        SceneManager::ClearRegistry();
        SceneManager::Register(1, "1_MainMenu", [] { GameObject::Create("Menu"); });
        // The lambda runs at each load: it points fader at the new component and copies fadeIn and
        // fadeOut into it. A test that wants other durations must set them before Open().
        SceneManager::Register(2, "Game", [this] {
            GameObject* go = GameObject::Create("Fader");
            fader = go->AddComponent<FadeManager>();
            fader->fadeImage = GameObject::Create("FadeImage", &go->transform())->AddComponent<Image>();
            fader->startCol = Color::black();
            fader->endCol = Color::clear();
            fader->fadeInDuration = fadeIn;
            fader->fadeOutduration = fadeOut;
        });
    }
    ~FadeManagerTest() override { SceneManager::ClearRegistry(); }

    FadeManager& Open() {
        SceneManager::LoadSceneImmediately(2);
        return *fader;
    }
    float Alpha() const { return fader->fadeImage->color.a; }
    static int ActiveScene() { return SceneManager::GetActiveScene().buildIndex; }

    FadeManager* fader = nullptr;
    float fadeIn = 1, fadeOut = 1;
};

// Slowed to a quarter, game time would have the fade only a quarter done after a second. The
// checks at about 0.5, 0.95 and 1.05 real seconds expect half, nearly clear and exactly clear.
TEST_F(FadeManagerTest, ASceneOpensFromTheCoveringColourToExactlyTheClearOneInARealSecond) {
    Open();
    Time::timeScale = 0.25f;
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "the first frame shows exactly the start colour";
    RunSeconds(0.5);
    EXPECT_NEAR(Alpha(), 0.5f, 0.03f);
    RunSeconds(0.45);
    EXPECT_GT(Alpha(), 0.0f);
    RunSeconds(0.1);
    EXPECT_EQ(fader->fadeImage->color, Color::clear());
    EXPECT_EQ(fader->instance.get(), fader);
}

TEST_F(FadeManagerTest, FadeOutDarkensForARealSecondThenLoadsTheScene) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        // The first pass ends in scene 1, so the engine is shut down before scene 2 opens again. A
        // scale of 0 is a paused game, where the fade must still finish.
        Engine::Shutdown();
        Open();
        RunSeconds(1.5);
        Time::timeScale = scale;
        fader->FadeOut(1);
        EXPECT_FLOAT_EQ(Alpha(), 0.0f);
        RunSeconds(0.5);
        EXPECT_NEAR(Alpha(), 0.5f, 0.03f);
        RunSeconds(0.46);
        EXPECT_EQ(ActiveScene(), 2);
        RunSeconds(0.1);
        EXPECT_EQ(ActiveScene(), 1);
        Time::timeScale = 1;
    }
}

TEST_F(FadeManagerTest, TheFadeOutLeavesTheColourAtItsLastInterpolatedFrame) {
    Open();
    // Five frames of 0.3 s make 1.5 s, enough to finish the one-second fade-in before the fade-out
    // starts.
    app.SetFrameTime(0.3);
    Frames(5);
    fader->FadeOut(1);  // timer 0, 0.3, 0.6, 0.9: the last frame shows t = 0.9
    Frames(3);
    EXPECT_NEAR(Alpha(), 0.9f, 1e-4f);
    // This step brings the timer to 1.2, past the duration, and the scene changes in the same
    // frame.
    Frames(1);
    EXPECT_EQ(ActiveScene(), 1);
}

// The fade-out needs no waiting time: a single frame after the call is enough for the requested
// load to happen.
TEST_F(FadeManagerTest, ANegativeDurationEndsTheFadeOnItsFirstStep) {
    fadeIn = -1;
    fadeOut = -1;
    Open();
    Frames(1);
    EXPECT_EQ(fader->fadeImage->color, Color::clear()) << "the fade-in sets the end colour at once";
    fader->FadeOut(1);
    Frames(1);
    EXPECT_EQ(ActiveScene(), 1) << "the load was asked within the call";
}

TEST_F(FadeManagerTest, AZeroDurationFadeShowsItsEndColourRatherThanNothing) {
    fadeIn = 0;
    Open();
    Frames(1);
    EXPECT_EQ(fader->fadeImage->color, Color::clear());
}

// Scene 1 must be active 1.06 s after the first call. Had the second call restarted the fade, only
// 0.56 s of it would have passed by then.
TEST_F(FadeManagerTest, TwoFadeOutsLoadWhenTheFirstEnds) {
    Open();
    RunSeconds(1.5);
    fader->FadeOut(1);
    RunSeconds(0.5);
    fader->FadeOut(1);
    RunSeconds(0.56);
    EXPECT_EQ(ActiveScene(), 1);
    RunSeconds(1);
    EXPECT_EQ(ActiveScene(), 1);
}

// Scene 7 is not registered, so the first fade-out runs its full second and then fails with one
// warning. The request for scene 1 made halfway is dropped rather than queued, which is why scene
// 2 is still active. The image then gives up the presses again, and a new fade-out works.
TEST_F(FadeManagerTest, TheImageTakesThePressesWhileAFadeOutRunsAndASecondFadeOutIsIgnored) {
    Open();
    fader->fadeImage->raycastTarget = false;  // a fade-in lets presses through
    RunSeconds(1.5);
    LogCapture log;
    fader->FadeOut(7);  // no such scene
    EXPECT_TRUE(fader->isFadingOut());
    EXPECT_TRUE(fader->fadeImage->raycastTarget);
    RunSeconds(0.5);
    fader->FadeOut(1);
    RunSeconds(0.6);
    EXPECT_EQ(ActiveScene(), 2) << "the first fade-out's scene was asked, not the second's";
    EXPECT_EQ(log.LinesAt(Log::Level::warning).size(), 1u);
    EXPECT_FALSE(fader->isFadingOut());
    EXPECT_FALSE(fader->fadeImage->raycastTarget) << "a scene that cannot load leaves this one usable";
    fader->FadeOut(1);
    RunSeconds(1.1);
    EXPECT_EQ(ActiveScene(), 1);
}

TEST_F(FadeManagerTest, AFadeOutByNameLoadsThatScene) {
    Open();
    // No frame is run after Open(), so this fade-out is asked before the fade-in has had time to
    // play and must still reach its scene.
    fader->FadeOut(std::string("1_MainMenu"));
    RunSeconds(1.1);
    EXPECT_EQ(ActiveScene(), 1);
}

}  // namespace
