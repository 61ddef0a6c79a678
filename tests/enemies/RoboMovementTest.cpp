/*
 * Checks the robot's flight cycle: a retreat to a random point, a turn once it is far enough out,
 * an approach to where the player stood, then one attack and a new retreat. Tests drive the cycle
 * by placing the robot at a chosen distance and running a frame, since the phase changes are
 * decided there. Slow-downs and the warp fades run over many frames beside the flight and can
 * overlap it, so much of the file counts frames from a phase change. Robots made with canHide also
 * vanish during the retreat and reappear on the turn back.
 */
#include <gtest/gtest.h>

#include "enemies/ArenaFixture.h"
#include "platform/math/Quaternion.h"

using namespace platform;

namespace zentara::test {
namespace {

// Alpha 0: the tint a robot has at activation and again after either warp has finished.
const Color kClearCyan{0, 1, 1, 0};

class RoboMovementTest : public ArenaTest {
protected:
    Color Tint(const TestRobot& r) const { return r.move->mat->GetColor("_TintColor"); }
    // Both the body and the collider must be on, so a robot that counts as visible can also be
    // hit.
    bool Visible(const TestRobot& r) const { return r.body->enabled() && r.col->enabled(); }

    /// Starts far out so the first frame ends the retreat; returns once the robot is approaching.
    TestRobot Approaching(bool canHide = false, bool withAttack = true) {
        // At z 160 the robot is already beyond farDist, and the yaw of 180 points its nose back at
        // the player at the origin.
        TestRobot r = MakeRobot({0, 0, 160}, {0, 180, 0}, canHide, withAttack);
        Frames(1);
        EXPECT_TRUE(r.move->approaching());
        return r;
    }
    /// Puts the robot inside the attack distance; the next frame ends the approach.
    void EndApproach(TestRobot& r) {
        r.go->transform().SetPosition({0, 0, 90});
        Frames(1);
        EXPECT_FALSE(r.move->approaching());
    }
    /// Runs frames until the predicate holds; the frame count, or -1.
    int FramesUntil(const std::function<bool()>& pred, int max) {
        // The predicate is first tested after a frame has run, so 1 is the smallest success. Tests
        // use -1 both as a failure and as proof that something never happened within max frames.
        for (int i = 1; i <= max; ++i) {
            Frames(1);
            if (pred()) return i;
        }
        return -1;
    }
};

TEST_F(RoboMovementTest, ActivationStartsARetreatTowardARandomPointOfTheRetreatBox) {
    TestRobot r = MakeRobot({0, 0, 120}, {}, true);
    RoboMovement& m = *r.move;
    EXPECT_FALSE(m.approaching());
    EXPECT_FLOAT_EQ(m.flySpeedNow(), m.flyspeed);
    EXPECT_FALSE(m.isHiding);
    // The target is random, so only the bounds of the box can be checked.
    EXPECT_GE(m.target.x, m.minX);
    EXPECT_LE(m.target.x, m.maxX);
    EXPECT_GE(m.target.y, m.minY);
    EXPECT_LE(m.target.y, m.maxY);
    EXPECT_GE(m.target.z, m.minZ);
    EXPECT_LE(m.target.z, m.maxZ);
    EXPECT_EQ(Tint(r), kClearCyan);
    EXPECT_TRUE(Visible(r));
}

TEST_F(RoboMovementTest, FliesAlongItsNoseAtItsSpeedAndSteersBySlerpFraction) {
    TestRobot r = MakeRobot({0, 0, 120}, {0, 90, 0});
    const Quaternion before = r.go->transform().rotation();
    Frames(1);
    const float dt = static_cast<float>(app.frameTime());
    const Vector3 moved{10 * dt, 0, 120};  // along +x, the robot's nose
    EXPECT_NEAR(Vector3::Distance(r.go->transform().position(), moved), 0, 1e-4f);
    // The look direction starts from the moved position: the robot first flies along its old nose
    // and then turns.
    const Quaternion look = Quaternion::LookRotation(r.move->target - moved);
    // Each frame covers the fraction dt * turnSpeed of the angle still left, so the turn slows as
    // it nears the target.
    const Quaternion expected = Quaternion::Slerp(before, look, dt * r.move->turnSpeed);
    EXPECT_LT(Quaternion::Angle(r.go->transform().rotation(), expected), 0.01f);
}

TEST_F(RoboMovementTest, RetreatEndsBeyondFarDistAndAimsWhereThePlayerStoodThen) {
    TestRobot r = Approaching();
    EXPECT_EQ(r.move->target, Vector3(0, 0, 0));
    // Moved after the approach has begun; a robot that followed the player would now aim at x 30.
    player->SetPosition({30, 0, 0});
    Frames(10);
    EXPECT_EQ(r.move->target, Vector3(0, 0, 0));  // not followed during the approach
}

TEST_F(RoboMovementTest, ApproachEndsWithOneAttackANewRetreatAndASlowDown) {
    TestRobot r = Approaching();
    EndApproach(r);
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), 1000 - r.attack->damageAmount);
    // The slowed speed is the normal 10 divided by 70, about 0.143.
    EXPECT_NEAR(r.move->flySpeedNow(), 10.0f / 70.0f, 1e-5f);
    EXPECT_GE(r.move->target.z, r.move->minZ);
    // The first wait (1.5 - 2 s) ends next frame, then the speed returns after hideTime.
    Frames(WaitFrames(2));
    EXPECT_LT(r.move->flySpeedNow(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(r.move->flySpeedNow(), 10.0f);
    // Health is read again after the whole slow-down, so a repeated attack would show.
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), 1000 - r.attack->damageAmount);  // one attack per approach
}

TEST_F(RoboMovementTest, HidingRobotWarpsOutAFrameAfterTheAttackAndVanishesAsItsSpeedReturns) {
    TestRobot r = Approaching(true);
    Frames(FramesFor(2) + 3);  // let the warp-in of the turn finish
    // Taken once the warp-in is over, so the difference below comes from the warp-out alone.
    const float offsetBefore = r.move->offset;
    EndApproach(r);
    Frames(1);
    EXPECT_EQ(Tint(r), kClearCyan);  // the warp-out waits one frame first
    // The two events are recorded separately because they come from different routines and may
    // fall a frame or two apart; -1 means not seen yet.
    int speedBack = -1, vanished = -1;
    for (int i = 1; i <= 150 && (speedBack < 0 || vanished < 0); ++i) {
        Frames(1);
        if (speedBack < 0 && r.move->flySpeedNow() == r.move->flyspeed) speedBack = i;
        if (vanished < 0 && !Visible(r)) vanished = i;
        if (i == FramesFor(1)) {
            EXPECT_NEAR(Tint(r).a, 0.5f, 0.03f);  // half way through the fade
        }
    }
    // The frame run before the loop is not in this count, which makes it WaitFrames(2) + 1 frames
    // after the approach ended, as for a robot that cannot hide.
    EXPECT_EQ(speedBack, WaitFrames(2));
    EXPECT_GE(vanished - speedBack, 0);
    EXPECT_LE(vanished - speedBack, 2);
    EXPECT_TRUE(r.move->isHiding);
    EXPECT_EQ(Tint(r), kClearCyan);
    // The texture offset falls for the length of the fade: with a hideTime of 2 it ends about 4
    // lower.
    EXPECT_NEAR(r.move->offset - offsetBefore, -2.0f * r.move->hideTime, 0.1f);  // -2 units a second
    EXPECT_NEAR(r.move->mat->GetTextureOffset("_MainTex").y, r.move->offset, 1e-6f);
}

TEST_F(RoboMovementTest, HiddenRobotWarpsInWhenItTurnsBackAndCanBeHitFromTheFirstFrame) {
    TestRobot r = Approaching(true);
    Frames(FramesFor(2) + 3);
    EndApproach(r);
    ASSERT_GT(FramesUntil([&] { return r.move->isHiding; }, 200), 0);
    r.go->transform().SetPosition({0, 0, 160});  // beyond farDist: the retreat ends
    Frames(1);
    EXPECT_TRUE(r.move->approaching());
    // The frame that ends the retreat only starts the warp-in; body and collider come back on the
    // next one.
    EXPECT_FALSE(Visible(r));
    Frames(1);
    EXPECT_TRUE(Visible(r));
    EXPECT_TRUE(r.move->isHiding);  // until the fade is over
    EXPECT_GT(Tint(r).a, 0.9f);     // the tint starts solid and fades
    EXPECT_GT(FramesUntil([&] { return !r.move->isHiding; }, 200), FramesFor(2) - 2);
    EXPECT_EQ(Tint(r), kClearCyan);
}

TEST_F(RoboMovementTest, ApproachEndingDuringAWarpInLeavesTheRobotVisibleForTheWholeRetreat) {
    TestRobot r = Approaching(true);
    Frames(FramesFor(2) + 3);
    EndApproach(r);
    ASSERT_GT(FramesUntil([&] { return r.move->isHiding; }, 200), 0);
    r.go->transform().SetPosition({0, 0, 160});
    Frames(5);  // warping in, still isHiding
    ASSERT_TRUE(r.move->isHiding);
    EndApproach(r);
    // Five seconds outlast the 2 s fade, so -1 here means that no warp-out ran when the approach
    // ended with isHiding still set.
    EXPECT_EQ(FramesUntil([&] { return !Visible(r); }, FramesFor(5)), -1);
}

TEST_F(RoboMovementTest, RobotWithoutAnAttackStillTurnsSlowsAndWarpsButHurtsNobody) {
    TestRobot r = Approaching(true, false);
    Frames(FramesFor(2) + 3);
    EndApproach(r);
    EXPECT_LT(r.move->flySpeedNow(), 1.0f);
    EXPECT_GT(FramesUntil([&] { return !Visible(r); }, 200), 0);
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), 1000);
}

TEST_F(RoboMovementTest, DeactivatedMidFadeKeepsItsTintUntilTheNextActivationResetsIt) {
    TestRobot r = Approaching(true);
    Frames(FramesFor(2) + 3);
    EndApproach(r);
    // About half way through the 2 s fade, where the tint's alpha is clearly above 0 and a frozen
    // fade can be told from a finished one.
    Frames(FramesFor(1));
    const Color mid = Tint(r);
    ASSERT_GT(mid.a, 0.2f);
    r.go->SetActive(false);
    // Longer than the rest of the fade, so the unchanged tint shows that the routine stopped with
    // the object.
    Frames(FramesFor(3));
    EXPECT_EQ(Tint(r), mid);
    r.go->SetActive(true);
    EXPECT_EQ(Tint(r), kClearCyan);
    EXPECT_TRUE(Visible(r));
    EXPECT_FALSE(r.move->approaching());
    EXPECT_FLOAT_EQ(r.move->flySpeedNow(), r.move->flyspeed);
}

TEST_F(RoboMovementTest, OverlappingSlowDownsEndWithTheFirstRestore) {
    TestRobot r = MakeRobot({0, 0, 160}, {0, 180, 0});
    // Makes the end of the retreat slow the robot too, which gives a slow-down that can overlap
    // the one after the attack.
    r.move->waitAtFarEnd = true;
    Frames(1);  // the retreat ends: first slow-down
    ASSERT_LT(r.move->flySpeedNow(), 1.0f);
    Frames(9);
    EndApproach(r);  // second slow-down, 10 frames later
    // The 9 frames and the one in EndApproach have used up 10 of the first wait, so this ends on
    // its last slow frame.
    Frames(WaitFrames(2) - 10);
    EXPECT_LT(r.move->flySpeedNow(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(r.move->flySpeedNow(), 10.0f);  // the first restore ends both
    // Passes the point, 10 frames after the first, where the second slow-down's own restore falls
    // due; the speed must not change there.
    Frames(12);
    EXPECT_FLOAT_EQ(r.move->flySpeedNow(), 10.0f);
}

TEST_F(RoboMovementTest, LookAtPlayerTurnsTheModelPartTowardThePlayer) {
    // The robot faces +x, away from the player, so the head can only face the player by turning on
    // its own.
    TestRobot r = MakeRobot({40, 20, 120}, {0, 90, 0});
    GameObject* head = Make("Head", &r.go->transform());
    r.move->lookAtPlayer = true;
    r.move->lookAtModel = head;
    Frames(1);
    // Worked out after the frame, because the head has moved along with the flying robot.
    const Vector3 toPlayer = (player->position() - head->transform().position()).normalized();
    EXPECT_GT(Vector3::Dot(head->transform().forward(), toPlayer), 0.9999f);
}

}  // namespace
}  // namespace zentara::test
