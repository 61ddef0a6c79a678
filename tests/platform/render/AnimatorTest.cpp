// The Animator's state machine: triggers take transitions after Update, tweens follow the state's
// normalized time, non-looping states move on to their next state, activation starts afresh.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

// A portal: Closed, then on "PortalOpen" it grows for 1 s into Open, which pulses (looping);
// "PortalClose" from any state shrinks it back over 0.5 s.
std::shared_ptr<AnimatorController> PortalController() {
    // Each call builds a new controller, so a test can change its own without touching another
    // portal's.
    auto c = std::make_shared<AnimatorController>();
    c->name = "Portal";
    // Rows read name, length in seconds, looping, tweens, next state. The first row is the state
    // an animator starts in. An empty next state means the animator stays there until a trigger
    // moves it. A tween with an empty path drives the animator's own object, while "Ring" names a
    // child.
    c->states = {
        {"Closed", 1, false, {{"", TweenProperty::LocalScale, {0, 0, 0}, {0, 0, 0}}}, ""},
        {"Opening", 1, false, {{"", TweenProperty::LocalScale, {0, 0, 0}, {2, 2, 2}}}, "Open"},
        {"Open", 0.5f, true, {{"Ring", TweenProperty::LocalEulerAngles, {0, 0, 0}, {0, 0, 180}}}, ""},
        {"Closing", 0.5f, false, {{"", TweenProperty::LocalScale, {2, 2, 2}, {0, 0, 0}}}, "Closed"},
    };
    // Rows read from, trigger, to. An empty from matches whichever state is current.
    c->transitions = {{"Closed", "PortalOpen", "Opening"}, {"", "PortalClose", "Closing"}};
    return c;
}

class AnimatorTest : public zentara::test::EngineTest {
protected:
    // The child must be called "Ring", since the Open tween finds it by that name. The controller
    // is assigned after AddComponent, so the animator is already active without one and enters
    // Closed only with the next frame.
    Animator* MakePortal() {
        GameObject* go = Make("Portal");
        Make("Ring", &go->transform());
        auto* animator = go->AddComponent<Animator>();
        animator->controller = PortalController();
        return animator;
    }
};

TEST_F(AnimatorTest, StartsInTheFirstState) {
    Animator* a = MakePortal();
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Closed") << "a controller set after activation starts with the next frame";
    // The Closed tween runs from zero to zero, which is what holds the portal shut.
    EXPECT_EQ(a->transform().localScale(), Vector3::zero());
    EXPECT_EQ(MakeWith<Animator>()->currentStateName(), "") << "no controller, no state";
}

TEST_F(AnimatorTest, ATriggerTakesItsTransitionInTheSameFrameAndTweensFollowTime) {
    Animator* a = MakePortal();
    Frames(5);
    a->SetTrigger("PortalOpen");
    EXPECT_EQ(a->currentStateName(), "Closed") << "transitions are taken after Update";
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Opening");
    // The frame that enters a state adds no time to it, so the 0.5 s run below lands on exactly
    // half of Opening's 1 s.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
    EXPECT_FALSE(a->IsTriggerSet("PortalOpen")) << "the transition used the trigger up";
    RunSeconds(0.5);
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);
    // Halfway from 0 to 2 is 1.
    EXPECT_NEAR(a->transform().localScale().x, 1.0f, 1e-4f);
    RunSeconds(0.5);
    EXPECT_EQ(a->currentStateName(), "Open") << "a finished state moves on to its next";
    // Open has no tween for the portal's own scale, so the end value of Opening must have been
    // written before the state changed, and it stays.
    EXPECT_EQ(a->transform().localScale(), (Vector3{2, 2, 2}));
    Frames(10);  // 0.2 s of a 0.5 s loop
    const Transform* ring = a->transform().Find("Ring");
    // 0.2 s of 0.5 s is 0.4 of the loop, and 0.4 * 180 = 72 degrees.
    EXPECT_NEAR(ring->localEulerAngles().z, 72.0f, 0.01f);
    RunSeconds(0.5);
    // 0.7 s in all over 0.5 s gives 1.4. The tween uses only the fraction, 0.4, so the ring is
    // back at 72 degrees.
    EXPECT_NEAR(a->normalizedTime(), 1.4f, 1e-4f) << "looping states keep counting";
    EXPECT_NEAR(ring->localEulerAngles().z, 72.0f, 0.01f);
    EXPECT_EQ(a->currentStateName(), "Open");
}

TEST_F(AnimatorTest, TriggersWithoutATransitionWaitAndAnyStateTransitionsApplyEverywhere) {
    Animator* a = MakePortal();
    // No frame has run since the controller was assigned, so the trigger has to outlast the
    // controller's start.
    a->SetTrigger("PortalClose");  // Closed → Closing via the any-state transition
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Closing");
    RunSeconds(0.5);
    EXPECT_EQ(a->currentStateName(), "Closed");
    a->SetTrigger("Nothing");
    Frames(3);
    EXPECT_TRUE(a->IsTriggerSet("Nothing"));
    a->ResetTrigger("Nothing");
    EXPECT_FALSE(a->IsTriggerSet("Nothing"));
    // The history records SetTrigger calls in order, whether the trigger was later used up by a
    // transition or reset by hand.
    EXPECT_EQ(a->triggerHistory(), (std::vector<std::string>{"PortalClose", "Nothing"}));
}

TEST_F(AnimatorTest, TheTriggerHistoryKeepsOnlyTheLatestTriggers) {
    Animator* a = MakePortal();
    const std::size_t n = Animator::kTriggerHistory;
    // With n = 10 this sets T0 to T34, and the history keeps the last ten, T25 to T34.
    for (std::size_t i = 0; i < 3 * n + 5; ++i) a->SetTrigger("T" + std::to_string(i));
    ASSERT_EQ(a->triggerHistory().size(), n);
    EXPECT_EQ(a->triggerHistory().front(), "T" + std::to_string(2 * n + 5));
    EXPECT_EQ(a->triggerHistory().back(), "T" + std::to_string(3 * n + 4));
    EXPECT_TRUE(a->IsTriggerSet("T0")) << "only the history is bounded, not the triggers set";
}

TEST_F(AnimatorTest, ScaledTimeDrivesItUnlessToldOtherwise) {
    Animator* scaled = MakePortal();
    Animator* unscaled = MakePortal();
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    scaled->SetTrigger("PortalOpen");
    unscaled->SetTrigger("PortalOpen");
    Frames(1);
    // Time stops only after both animators have entered Opening, so they start level at 0 and
    // differ only by the clock they follow.
    Time::timeScale = 0;
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.0f);
    EXPECT_NEAR(unscaled->normalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ReactivationStartsAgainFromTheFirstStateWithoutTriggers) {
    Animator* a = MakePortal();
    a->SetTrigger("PortalOpen");
    Frames(1);
    a->gameObject().SetActive(false);
    // PortalClose has an any-state transition, so if it outlived the reactivation it would send
    // the restarted portal into Closing on the next frame.
    a->SetTrigger("PortalClose");
    a->gameObject().SetActive(true);
    // No frame runs in between: with the controller already in place, activation itself enters the
    // first state.
    EXPECT_EQ(a->currentStateName(), "Closed");
    EXPECT_FALSE(a->IsTriggerSet("PortalClose"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndColourTweensReachTheRenderer) {
    auto controller = std::make_shared<AnimatorController>();
    // The two empty braces are the vector ends, which a Color tween does not need; its ends are
    // the two colours.
    Tween fade{"", TweenProperty::Color, {}, {}, Color::white(), Color::clear()};
    controller->states = {{"Idle", 1, false, {}, ""}, {"Fade", 1, false, {fade}, ""}};
    GameObject* go = CreatePrimitive(PrimitiveType::Sphere, "Orb");
    auto* a = go->AddComponent<Animator>();
    a->controller = controller;
    // Play takes effect at once, without a frame, even though the controller was only just
    // assigned. Starting at 0.5, the fade from alpha 1 to 0 gives 0.5.
    a->Play("Fade", 0.5f);
    EXPECT_EQ(a->currentStateName(), "Fade");
    EXPECT_NEAR(go->GetComponent<MeshRenderer>()->sharedMaterial->color().a, 0.5f, 1e-5f);
    // An unknown state name is ignored and leaves the current state playing.
    a->Play("Missing");
    EXPECT_EQ(a->currentStateName(), "Fade");
}

}  // namespace
