// Legacy clips: Play by name, keyframes between, the wrap modes, and isPlaying.
#include <gtest/gtest.h>

#include "platform/render/Animation.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

class AnimationTest : public zentara::test::EngineTest {
protected:
    // Automatic play is off, so a clip runs only when a test calls Play. The two clips mirror each
    // other over 4 units, with the reset taking half the time.
    Animation* MakeDoor() {
        auto* anim = MakeWith<Animation>("Door");
        anim->playAutomatically = false;
        anim->AddClip(AnimationClip::Tween("DoorOpen", 1.0f, TweenProperty::LocalPosition, {0, 0, 0}, {0, 4, 0}));
        anim->AddClip(AnimationClip::Tween("DoorReset", 0.5f, TweenProperty::LocalPosition, {0, 4, 0}, {0, 0, 0}));
        return anim;
    }
};

TEST_F(AnimationTest, PlayRunsTheNamedClipToItsEnd) {
    Animation* door = MakeDoor();
    EXPECT_FALSE(door->isPlaying());
    ASSERT_TRUE(door->Play("DoorOpen"));
    EXPECT_TRUE(door->isPlaying());
    EXPECT_TRUE(door->IsPlaying("DoorOpen"));
    RunSeconds(0.5);
    // Half of the 1 s clip gives half of the 4 units.
    EXPECT_NEAR(door->transform().localPosition().y, 2.0f, 1e-4f);
    RunSeconds(0.5);
    EXPECT_FALSE(door->isPlaying()) << "a Once clip stops at its end";
    EXPECT_EQ(door->transform().localPosition(), (Vector3{0, 4, 0})) << "and stays at its last pose";
    EXPECT_EQ(door->currentClipName(), "DoorOpen");
}

TEST_F(AnimationTest, PlayingAnotherClipReplacesTheFirst) {
    Animation* door = MakeDoor();
    door->Play("DoorOpen");
    RunSeconds(0.5);
    // The door is at y = 2 here. Play applies the new clip's first key at once, without waiting
    // for a frame, so it jumps to y = 4.
    door->Play("DoorReset");
    EXPECT_FALSE(door->IsPlaying("DoorOpen"));
    EXPECT_EQ(door->transform().localPosition(), (Vector3{0, 4, 0})) << "starts at its first key";
    RunSeconds(0.5);
    EXPECT_EQ(door->transform().localPosition(), Vector3::zero());
}

// A failed Play returns false and leaves the running clip alone.
TEST_F(AnimationTest, UnknownClipsChangeNothing) {
    Animation* door = MakeDoor();
    door->Play("DoorOpen");
    EXPECT_FALSE(door->Play("Nope"));
    EXPECT_TRUE(door->IsPlaying("DoorOpen"));
    EXPECT_FALSE(MakeWith<Animation>()->Play()) << "no default clip";
}

TEST_F(AnimationTest, LoopingAndPingPongClipsKeepPlaying) {
    auto* anim = MakeWith<Animation>("Spinner");
    auto loop = AnimationClip::Tween("Spin", 1.0f, TweenProperty::LocalEulerAngles, {0, 0, 0}, {0, 100, 0});
    loop->wrapMode = WrapMode::Loop;
    auto bounce = AnimationClip::Tween("Bounce", 1.0f, TweenProperty::LocalPosition, {0, 0, 0}, {0, 1, 0});
    bounce->wrapMode = WrapMode::PingPong;
    anim->AddClip(loop);
    anim->AddClip(bounce);
    anim->Play("Spin");
    // One full loop plus half of the next: 0.5 of 100 degrees is 50.
    RunSeconds(1.5);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(anim->transform().localEulerAngles().y, 50.0f, 0.01f);
    // The new clip starts from its own beginning. Had the 1.5 s of the spin carried over, 2.7 s
    // would give a height of 0.7 instead of 0.8.
    anim->Play("Bounce");
    Frames(60);  // 1.2 s: up for 1 s, then 0.2 s back down
    EXPECT_NEAR(anim->transform().localPosition().y, 0.8f, 1e-4f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, TheDefaultClipPlaysOnActivation) {
    GameObject* go = Make("Auto");
    // The object is inactive while the component is added, which leaves time to set the default
    // clip before activation starts it.
    go->SetActive(false);
    auto* anim = go->AddComponent<Animation>();
    anim->clip = AnimationClip::Tween("Rise", 1.0f, TweenProperty::LocalScale, {1, 1, 1}, {3, 3, 3});
    EXPECT_FALSE(anim->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("Rise"));
}

// The uneven key times show that interpolation works per segment: 2 is halfway between the keys at
// 1 and 3, so y is 10 while x stays at 10. Times before the first key or after the last return
// that key's value.
TEST(AnimationCurve, KeysAreLinearBetweenAndHeldOutside) {
    AnimationCurve3 curve{"", TweenProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {3, {10, 20, 0}}}};
    EXPECT_EQ(curve.Evaluate(-1), Vector3::zero());
    EXPECT_EQ(curve.Evaluate(0.5f), (Vector3{5, 0, 0}));
    EXPECT_EQ(curve.Evaluate(2), (Vector3{10, 10, 0}));
    EXPECT_EQ(curve.Evaluate(9), (Vector3{10, 20, 0}));
}

}  // namespace
