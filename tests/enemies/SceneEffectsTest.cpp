// The small scene behaviours: pulsing scale, colour swings on real time, the crack's roll, facing
// the player, spinning per physics step, the two door openers, the camera holder, and keeping
// one object per name across scene loads.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/effects/ColorPulse.h"
#include "enemies/effects/CrackRotate.h"
#include "enemies/effects/DoNotDestroyOnLoad_perName.h"
#include "enemies/effects/DoorActivator.h"
#include "enemies/effects/DoorActivatorStateMachine.h"
#include "enemies/effects/ExampleCam.h"
#include "enemies/effects/LookAt.h"
#include "enemies/effects/Pulsate.h"
#include "enemies/effects/Rotator.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/scene/Find.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace zentara::test {
namespace {

class SceneEffectsTest : public EngineTest {
protected:
    // Tests here stop the clock and register scenes, and both are static. A time scale left at 0
    // would freeze the next test, and the registered scenes would stay behind with their builders.
    ~SceneEffectsTest() override {
        Time::timeScale = 1;
        SceneManager::ClearRegistry();
    }
    /// A trigger at the origin and a ball that enters it in the next physics step.
    GameObject* Door() {
        // The trigger has a radius of 1 and the visiting ball 0.5, so they touch once their
        // centres are closer than 1.5. At z = 50 the ball is well outside, at the origin fully
        // inside.
        GameObject* door = Make("Door");
        auto* trigger = door->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 1;
        return door;
    }
    /// Moves the ball into the trigger from well outside (two frames out, so the last overlap ends).
    void Enter(GameObject& ball) {
        ball.transform().SetPosition({0, 0, 50});
        Frames(2);
        ball.transform().SetPosition({0, 0, 0});
        Frames(1);
    }
    GameObject* Visitor() {
        GameObject* ball = Make("Ball");
        ball->transform().SetPosition({0, 0, 50});
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        return ball;
    }
};

TEST_F(SceneEffectsTest, PulsateStepsTheScaleEveryFrameBetweenItsBoundsAndGoesOnWhereItStopped) {
    GameObject* target = Make("Target");
    Pulsate* pulse = nullptr;
    {
        // The scope holds the start back until the target is set. When it closes, the pulse takes
        // its first step, which is why the scale is already 1 + 0.02 on the next line.
        BuildScope scope;
        pulse = MakeWith<Pulsate>("Pulse");
        pulse->targetGo = target;
    }
    EXPECT_NEAR(target->transform().localScale().x, 1.02f, 1e-5f);  // the first step runs at once
    // With the step already taken, 49 more make 50 × 0.02 = 1, which brings the ratio from 1 to
    // its upper bound of 2.
    Frames(49);
    EXPECT_NEAR(pulse->ratio(), 2, 1e-3f);
    // Every later half-swing takes 75 frames (summed float steps may need one more to land on each
    // bound, here the last grow step and the last shrink step).
    int frames = 0;
    while (pulse->ratio() != 0.5f && frames < 100) Frames(1), ++frames;
    // From 2 down to 0.5 is 1.5, or 75 steps of 0.02. The loop waits for exactly 0.5, so the pulse
    // must settle on its bound and not merely pass it; the cap of 100 turns a miss into a failure
    // instead of a hang.
    EXPECT_GE(frames, 75);
    EXPECT_LE(frames, 77);
    Frames(10);
    const float stoppedAt = pulse->ratio();
    pulse->gameObject().SetActive(false);
    pulse->gameObject().SetActive(true);
    // Ten frames after the lower bound the ratio is about 0.7 and growing. Activation takes one
    // step at once, giving about 0.72; a pulse that started over would show 1.02.
    EXPECT_NEAR(pulse->ratio(), stoppedAt + 0.02f, 1e-4f);
}

TEST_F(SceneEffectsTest, APulsateActivatedWhileThePauseHoldsDoesNothingUntilItIsActivatedAgain) {
    GameObject* target = Make("Target");
    Pulsate* pulse = nullptr;
    {
        BuildScope scope;
        pulse = MakeWith<Pulsate>("Pulse");
        pulse->gameObject().SetActive(false);
        pulse->targetGo = target;
    }
    Time::timeScale = 0;
    pulse->gameObject().SetActive(true);
    Time::timeScale = 1;
    // Had the pulse started when the pause ended, twenty steps would have brought the scale to
    // about 1.4. It must still be exactly 1, because only an activation starts it.
    Frames(20);
    EXPECT_EQ(target->transform().localScale(), Vector3::one());
    pulse->gameObject().SetActive(false);
    pulse->gameObject().SetActive(true);
    Frames(5);
    EXPECT_GT(target->transform().localScale().x, 1);
}

TEST_F(SceneEffectsTest, ColorPulseSwingsATextOnRealTimeAndRunsWithoutAnyWidgetAtAll) {
    GameObject* label = Make("Label");
    // The label stays inactive while it is put together, so the pulse finds its colours and swing
    // time already set when it is activated.
    label->SetActive(false);
    auto* text = label->AddComponent<Text>();
    auto* pulse = label->AddComponent<ColorPulse>();
    pulse->colors = {Color::black(), Color::white()};
    pulse->transitionTime = 1;
    Time::timeScale = 0;  // paused: the swing goes on
    label->SetActive(true);
    // Frames last 0.02 s: 24 make 0.48 s, about half of the one-second swing from black to white.
    // 50 frames complete it, and 75 are halfway back. The tolerance of 0.03 covers a frame more or
    // less.
    Frames(24);
    EXPECT_NEAR(text->color.r, 0.5f, 0.03f);
    Frames(26);
    EXPECT_NEAR(text->color.r, 1, 0.03f);
    Frames(25);
    EXPECT_NEAR(text->color.r, 0.5f, 0.03f);  // and back

    ColorPulse* bare = nullptr;
    {
        BuildScope scope;
        bare = MakeWith<ColorPulse>("Bare");
        bare->colors = {Color::red(), Color::green()};
    }
    Frames(120);
    EXPECT_TRUE(bare->isActiveAndEnabled());
}

TEST_F(SceneEffectsTest, ColorPulseWithoutASwingTimeChangesColourAFrameEach) {
    // NaN is listed apart from zero and negative times because every ordered comparison with it is
    // false, so a test such as "time <= 0" would let it through.
    for (float time : {0.0f, -2.0f, std::nanf("")}) {
        SCOPED_TRACE(time);
        GameObject* label = Make("Label");
        label->SetActive(false);
        auto* text = label->AddComponent<Text>();
        auto* pulse = label->AddComponent<ColorPulse>();
        pulse->colors = {Color::red(), Color::blue()};
        pulse->transitionTime = time;
        label->SetActive(true);  // ran into itself without end here
        // The activation itself already changes to the second colour. After that each frame makes
        // exactly one change, so the colours alternate red, blue, red.
        EXPECT_EQ(text->color, Color::blue());
        for (Color next : {Color::red(), Color::blue(), Color::red()}) {
            Frames(1);
            EXPECT_EQ(text->color, next);
        }
        Destroy(label);
    }
}

TEST_F(SceneEffectsTest, CrackRotateGivesAWholeDegreeRollAndNothingElse) {
    std::set<int> rolls;
    for (int i = 0; i < 40; ++i) {
        auto* crack = MakeWith<CrackRotate>("Crack");
        const Vector3 e = crack->transform().localEulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_NEAR(e.y, 0, 1e-3f);
        EXPECT_NEAR(e.z, std::round(e.z), 2e-3f);
        EXPECT_LT(e.z, 360);
        // An angle a hair below 360 rounds to 360, which is the same roll as 0, so the remainder
        // keeps it from counting twice.
        rolls.insert(static_cast<int>(std::round(e.z)) % 360);
    }
    // If whole degrees are drawn evenly, 40 draws repeat only about twice, so more than 20
    // different rolls leaves a wide margin while still catching a fixed or narrow roll.
    EXPECT_GT(rolls.size(), 20u);
}

TEST_F(SceneEffectsTest, LookAtFacesThePlayerUnlessToldAnotherTarget) {
    GameObject* player = Make("Player");
    player->tag = "Player";
    player->transform().SetPosition({10, 0, 0});
    // No target is given, so the looker has to find the player by tag. Later a target is set while
    // the player is still there, and the target must win from the next frame.
    auto* look = MakeWith<LookAt>("Looker");
    Frames(1);
    EXPECT_GT(Vector3::Dot(look->transform().forward(), Vector3::right()), 0.9999f);
    look->target = Make("Other");
    look->target->transform().SetPosition({0, 0, -10});
    Frames(1);
    EXPECT_GT(Vector3::Dot(look->transform().forward(), Vector3::back()), 0.9999f);
}

TEST_F(SceneEffectsTest, RotatorTurnsItsAngleOnceAPhysicsStepAboutItsOwnAxis) {
    auto* spin = MakeWith<Rotator>("Spinner");
    Frames(10);
    EXPECT_EQ(spin->transform().localRotation(), Quaternion::identity());  // no axis, no turn
    spin->RotationXYZ = {0, 1, 0};
    spin->Speed = 3;
    // Speed counts degrees per physics step: 10 × 3 = 30. Scaled by the step time of 0.02 s it
    // would be only 0.6.
    Frames(10);  // ten steps of 0.02 s
    EXPECT_NEAR(spin->transform().localEulerAngles().y, 30, 1e-3f);
}

TEST_F(SceneEffectsTest, DoorActivatorOpensOnEntryIgnoresEntriesWhileOpenAndResets) {
    GameObject* door = Door();
    auto* animation = door->AddComponent<Animation>();
    auto open = AnimationClip::Tween("Open", 0.5f, TweenProperty::LocalScale, {1, 1, 1}, {1, 2, 1});
    auto reset = AnimationClip::Tween("Reset", 0.5f, TweenProperty::LocalScale, {1, 2, 1}, {1, 1, 1});
    animation->AddClip(open);
    animation->AddClip(reset);
    animation->playAutomatically = false;
    auto* opener = door->AddComponent<DoorActivator>();
    opener->AnimPlay = open;
    opener->AnimReset = reset;
    // With no time to wait, opening and resetting both fall into the single frame after the entry,
    // so only the reset can be seen afterwards.
    opener->TimeToReset = 0;
    Frames(1);
    GameObject* ball = Visitor();
    Enter(*ball);  // the entry and, with no time to reset, the reset in the first Update after it
    EXPECT_EQ(animation->currentClipName(), "Reset");
    EXPECT_FALSE(opener->open());

    opener->TimeToReset = 1;
    Enter(*ball);
    EXPECT_EQ(animation->currentClipName(), "Open");
    EXPECT_TRUE(opener->open());
    // Moving out and in again takes three frames, or 0.06 s, far less than the second until the
    // reset, so the door is still open at this entry.
    Enter(*ball);  // a second entry while open changes nothing
    EXPECT_TRUE(opener->open());
    EXPECT_EQ(animation->currentClipName(), "Open");
    // Together with those three frames this is about 1.06 s after the first entry, so the reset is
    // due.
    RunSeconds(1.0);
    EXPECT_EQ(animation->currentClipName(), "Reset");
    EXPECT_FALSE(opener->open());
}

TEST_F(SceneEffectsTest, DoorActivatorStateMachineFiresOpenOnEveryEntry) {
    GameObject* door = Door();
    auto* animator = door->AddComponent<Animator>();
    door->AddComponent<DoorActivatorStateMachine>();
    Frames(1);
    GameObject* ball = Visitor();
    Enter(*ball);
    // The ball leaves before it comes back, which makes this a new entry. Unlike DoorActivator,
    // nothing holds it off, so the trigger fires again.
    Enter(*ball);
    EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"open", "open"}));
}

TEST_F(SceneEffectsTest, ExampleCamHoldsItsReferencesAndDoesNothing) {
    auto* cam = MakeWith<ExampleCam>("Cam");
    Frames(2);
    EXPECT_TRUE(cam->ImageEffectsList.empty());
    EXPECT_FALSE(cam->mouseOrbit);
}

TEST_F(SceneEffectsTest, OneObjectPerNameSurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
    const std::string name = "KeptOnce-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    // The name is captured by value because the registry keeps this builder until the fixture is
    // destroyed, when the test's local variables are already gone.
    auto build = [name] {
        GameObject::Create(name)->AddComponent<DoNotDestroyOnLoad_perName>();
        GameObject::Create(name)->AddComponent<DoNotDestroyOnLoad_perName>();
    };
    SceneManager::Register(20, "KeepFirst", build);
    SceneManager::Register(21, "KeepSecond", build);
    SceneManager::LoadSceneImmediately(20);
    Frames(1);  // both register their name before their first frame
    SceneManager::LoadScene(21);
    Frames(2);
    int kept = 0, fromSecond = 0;
    for (auto* keeper : FindObjectsOfType<DoNotDestroyOnLoad_perName>(true)) {
        ++kept;
        // Counting the kept objects alone would not tell which copies survived, so those that
        // belong to the second scene are counted separately.
        fromSecond += keeper->gameObject().scene().buildIndex == 21;
    }
    EXPECT_EQ(kept, 2);  // the first scene's two; the second scene's copies destroyed themselves
    EXPECT_EQ(fromSecond, 0);
}

}  // namespace
}  // namespace zentara::test
