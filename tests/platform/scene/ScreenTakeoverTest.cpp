// An overlay that takes the screen holds the game: nothing of it runs, on game or real time,
// until the overlay gives the screen back, and then everything carries on where it stood.
#include <gtest/gtest.h>

#include "platform/input/InputFeed.h"
#include "platform/physics/SphereCollider.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// Counts every way the game could run: frames, physics steps, both kinds of timed wait, a delayed call.
struct Counts {
    // A plain base apart from the component, so that a test can copy just the numbers out of a
    // live GameClock and compare them later.
    int updates = 0, lateUpdates = 0, fixedUpdates = 0, invokes = 0, starts = 0;
    int gameSecondsDone = 0, realSecondsDone = 0;
};

class GameClock : public Component, public Counts {
public:
    // The routines begin with the first frame and not at creation, so their waits trail the test's
    // clock by that frame.
    void Start() override {
        ++starts;
        StartRoutine(EverySecond(false));
        StartRoutine(EverySecond(true));
    }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void InvokeIn(double seconds) {
        Invoke([this] { ++invokes; }, seconds);
    }

private:
    // Never ends: each turn waits one second on the chosen clock and only then counts, so a
    // counter holds the whole seconds that were completed. The conditional picks the counter
    // itself, and the increment applies to that one alone.
    Routine EverySecond(bool realtime) {
        for (;;) {
            if (realtime) co_await WaitRealtime(1);
            else co_await WaitSeconds(1);
            ++(realtime ? realSecondsDone : gameSecondsDone);
        }
    }
};

class OverlayTicker : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// The game's component exists from construction, but its Start waits for the first frame. A test
// calls TakeScreen when it wants the overlay, and only then are overlay and ticker set.
class ScreenTakeoverTest : public zentara::test::EngineTest {
protected:
    GameClock* game = MakeWith<GameClock>("game");
    GameObject* overlay = nullptr;
    OverlayTicker* ticker = nullptr;

    void TakeScreen() {
        overlay = Make("overlay");
        ticker = overlay->AddComponent<OverlayTicker>();
        ScreenTakeover::Begin(*overlay);
    }
};

TEST_F(ScreenTakeoverTest, NoGameFrameRunsUnderTheOverlayAndEverythingResumesWhereItStood) {
    RunSeconds(0.5);  // the routines' first seconds are 0.48 s along
    // Due at the same moment as the routines' first waits: 0.48 s are done and 0.52 s are left, so
    // all three should fire together.
    game->InvokeIn(0.52);
    // Copies only the Counts part of the component, a snapshot that later frames can't change.
    const Counts before = *game;
    const double gameTime = Time::time, unscaledTime = Time::unscaledTime;
    const auto frame = Time::frameCount;
    TakeScreen();
    EXPECT_TRUE(ScreenTakeover::held());
    EXPECT_FALSE(ScreenTakeover::active()) << "the frame that took the screen stays the game's";

    RunSeconds(10);
    EXPECT_GT(ticker->updates, 400) << "the overlay alone runs";
    EXPECT_EQ(game->updates, before.updates);
    EXPECT_EQ(game->lateUpdates, before.lateUpdates);
    EXPECT_EQ(game->fixedUpdates, before.fixedUpdates);
    EXPECT_EQ(game->gameSecondsDone, 0);
    EXPECT_EQ(game->realSecondsDone, 0) << "waits on real time stand still too";
    EXPECT_EQ(game->invokes, 0);
    EXPECT_DOUBLE_EQ(Time::time, gameTime);
    EXPECT_DOUBLE_EQ(Time::unscaledTime, unscaledTime);
    EXPECT_EQ(Time::frameCount, frame);
    // 0.5 s before the takeover and 10 s under it, less a little for rounding in the summed frame
    // times.
    EXPECT_GE(Time::realtimeSinceStartup, 10.5 - 1e-6) << "real time itself goes on";

    ScreenTakeover::End(*overlay);
    // Still 0.04 s short of the 0.52 s that were left. Had any of the 10 held seconds counted, the
    // waits and the call would have fired already.
    RunSeconds(0.48);
    EXPECT_FALSE(ScreenTakeover::active());
    EXPECT_EQ(game->gameSecondsDone, 0) << "0.52 s were left of the first second";
    EXPECT_EQ(game->invokes, 0);
    // 0.48 + 0.04 makes up the missing 0.52 s, and both waits and the delayed call complete
    // exactly once.
    RunSeconds(0.04);
    EXPECT_EQ(game->gameSecondsDone, 1);
    EXPECT_EQ(game->realSecondsDone, 1);
    EXPECT_EQ(game->invokes, 1);
    EXPECT_GT(game->fixedUpdates, before.fixedUpdates);
}

TEST_F(ScreenTakeoverTest, GivingTheScreenBackDuringAHeldFrameCountsFromTheNextFrame) {
    TakeScreen();
    Frames(2);
    // Calls End from inside an overlay update, so the screen changes hands in the middle of a held
    // frame and not between two frames.
    struct GiveBack : Component {
        GameObject* overlay = nullptr;
        void Update() override { ScreenTakeover::End(*overlay); }
    };
    overlay->AddComponent<GiveBack>()->overlay = overlay;
    const int updates = game->updates;
    Frames(1);
    EXPECT_EQ(game->updates, updates) << "the rest of the held frame stays the overlay's";
    Frames(1);
    // Exactly one more, so the game neither misses the first free frame nor catches up on the held
    // ones.
    EXPECT_EQ(game->updates, updates + 1);
}

TEST_F(ScreenTakeoverTest, ComponentsCreatedBeforeTheTakeoverStartOnlyOnceTheScreenIsBack) {
    Frames(1);
    EXPECT_EQ(game->starts, 1);
    TakeScreen();
    // Made after Begin but before the next frame, while the time still belongs to the game. It is
    // not part of the overlay, so its Start has to wait with the rest of the game.
    GameClock* waiting = MakeWith<GameClock>("waiting");
    Frames(30);
    EXPECT_EQ(waiting->starts, 0);
    EXPECT_EQ(waiting->updates, 0);
    EXPECT_EQ(ticker->updates, 30) << "the overlay's own component starts and runs at once";
    ScreenTakeover::End(*overlay);
    Frames(1);
    EXPECT_EQ(waiting->starts, 1);
    // Start and the first Update both come in the first frame after the screen is back.
    EXPECT_EQ(waiting->updates, 1);
}

TEST_F(ScreenTakeoverTest, ADestroyedOverlayGivesTheScreenBack) {
    TakeScreen();
    Frames(3);
    const int updates = game->updates;
    // End is never called here: destroying the overlay object alone has to release the hold.
    Destroy(overlay);
    Frames(2);
    EXPECT_FALSE(ScreenTakeover::held());
    // Asks only for progress, so it doesn't matter in which of the two frames the game picks up
    // again.
    EXPECT_GT(game->updates, updates);
}

// Pointer input goes to the overlay alone; a press the game took before is released to the
// game when it is back.
class PressCounter : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    int downs = 0, ups = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

TEST_F(ScreenTakeoverTest, OnlyTheOverlayGetsPointersAndAPressOfTheGameIsReleasedWhenItIsBack) {
    // Anchors from 0 to 1 with no extra size stretch the rect over the whole canvas, so the
    // pointer at (100, 100) lies inside both fields and only the takeover decides which one is
    // hit.
    auto fullScreen = [&](const char* name, int order) {
        GameObject* root = Make(name);
        root->AddComponent<Canvas>()->sortingOrder = order;
        RectTransform& rect = RectTransform::Of(*root);
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        root->AddComponent<Image>();
        return root;
    };
    Make("events")->AddComponent<EventSystem>();
    PressCounter* gameField = fullScreen("gameCanvas", 0)->AddComponent<PressCounter>();
    InputFeed::SetMousePosition({100, 100});
    InputFeed::PressKey(KeyCode::Mouse0);
    Frames(1);
    EXPECT_EQ(gameField->downs, 1);

    overlay = fullScreen("overlay", -5);  // drawn below the game's canvas, still the only one hit
    PressCounter* adField = overlay->AddComponent<PressCounter>();
    ScreenTakeover::Begin(*overlay);
    Frames(1);
    // Lets go of the press that the game took. The overlay never saw that press go down, so it
    // must not get the release: its count of ups stays at 1 after the full click that follows.
    InputFeed::ReleaseKey(KeyCode::Mouse0);
    Frames(1);
    InputFeed::PressKey(KeyCode::Mouse0);
    Frames(1);
    InputFeed::ReleaseKey(KeyCode::Mouse0);
    Frames(1);
    EXPECT_EQ(adField->downs, 1);
    EXPECT_EQ(adField->ups, 1);
    EXPECT_EQ(gameField->downs, 1);
    EXPECT_EQ(gameField->ups, 0) << "the game hears nothing while the overlay is up";

    ScreenTakeover::End(*overlay);
    // Only the release that the game is owed arrives. The click made on the overlay is not
    // replayed, so downs stays at 1.
    Frames(2);
    EXPECT_EQ(gameField->ups, 1) << "the finger that was let go meanwhile is released in the game's first frame";
    EXPECT_EQ(gameField->downs, 1);
}

}  // namespace
