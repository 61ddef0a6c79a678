/*
 * Checks the robot's arc attack by calling it directly, with the robot's own movement switched
 * off, and then stepping frames to see how long the line stays up. Two effects are kept apart:
 * damage, read straight after the call, and the arc, whose routine needs frames to finish and dies
 * with the object. Each test gets a newly built robot and a player at 1000 health.
 */
#include <gtest/gtest.h>

#include "enemies/ArenaFixture.h"
#include "persistence/SaveManager.h"

using namespace platform;

namespace zentara::test {
namespace {

class RoboAttackTest : public ArenaTest {
protected:
    void SetUp() override {
        robot = MakeRobot({20, 10, 60}, {20, 45, 0});
        robot.move->SetEnabled(false);  // the tests call the attack themselves
        Frames(1);                      // RoboAttack takes the player before its first frame
    }
    /// Frames the line stays shown after an attack made between frames.
    int FramesShown() {
        int frames = 0;
        // The cap of 200 ends the loop if the line never hides; the count then fails the
        // comparison in the calling test.
        while (robot.line->enabled() && frames < 200) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    TestRobot robot{};
};

TEST_F(RoboAttackTest, DamageLandsAtOnceAndTheArcShowsForItsDuration) {
    struct Case {
        float duration;  // 0: the plain Attack()
    };
    for (Case c : {Case{0}, Case{0.5f}}) {
        // Read again for each case, because the damage of the previous case stays.
        const float before = PlayerHealthLeft();
        if (c.duration == 0) robot.attack->Attack();
        else robot.attack->Attack(c.duration);
        EXPECT_FLOAT_EQ(PlayerHealthLeft(), before - robot.attack->damageAmount);
        EXPECT_TRUE(robot.line->enabled());
        EXPECT_EQ(FramesShown(), FramesFor(c.duration == 0 ? 0.2f : c.duration)) << c.duration;
    }
}

TEST_F(RoboAttackTest, ArcRunsFromTheMuzzleToNearThePlayerInTheAttackersHorizontalPlane) {
    for (int i = 0; i < 40; ++i) {
        robot.attack->Attack();
        const Vector3 start = robot.line->GetPosition(0);
        EXPECT_EQ(start, robot.attack->shootEnd->transform().position());
        // Turns the world offset into the robot's axes, which are yawed by 45 degrees. A world
        // offset of (0.5, 0, 0.5) would become about (0, 0, 0.71) and fail, though each world
        // component is within 0.5.
        const Vector3 offset = robot.go->transform().InverseTransformDirection(robot.line->GetPosition(1) - player->position());
        EXPECT_LE(std::fabs(offset.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(offset.z), 0.5f + 1e-5f);
        EXPECT_NEAR(offset.y, 0, 1e-4f);
        // Gives the default 0.2 s arc time to end before the next attack.
        Frames(12);
    }
}

TEST_F(RoboAttackTest, ArcTextureFlickersEveryFrame) {
    robot.attack->Attack();
    const float first = robot.line->material().GetTextureOffset("_MainTex").x;
    Frames(1);
    const float second = robot.line->material().GetTextureOffset("_MainTex").x;
    EXPECT_NE(first, second);
    EXPECT_GE(second, 0);
    EXPECT_LE(second, 1);
}

TEST_F(RoboAttackTest, NothingHappensOnceTheGameIsOver) {
    controller->gameWinOver = true;
    robot.attack->Attack();
    robot.attack->Attack(0.5f);
    EXPECT_FALSE(robot.line->enabled());
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), 1000);
}

TEST_F(RoboAttackTest, DestroyedMidArcHidesTheLineAndTheDamageStands) {
    robot.attack->Attack(0.5f);
    Frames(3);
    robot.go->SetActive(false);
    EXPECT_FALSE(robot.line->enabled());
    robot.go->SetActive(true);
    // Runs on past the end of the 0.5 s arc, so a line switched back on by the reactivation would
    // be noticed.
    Frames(30);
    EXPECT_FALSE(robot.line->enabled());  // the arc's routine died with the deactivation
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), 1000 - robot.attack->damageAmount);
}

TEST_F(RoboAttackTest, ASecondAttackDuringAnArcTakesTheLineAndTheFirstToEndHidesIt) {
    robot.attack->Attack(0.5f);
    Frames(5);
    robot.attack->Attack();  // 0.2 s, ends before the first
    // Counted from the second attack: the line goes after its 0.2 s, although the first arc still
    // had time left.
    EXPECT_EQ(FramesShown(), FramesFor(0.2f));
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), 1000 - 2 * robot.attack->damageAmount);
}

}  // namespace
}  // namespace zentara::test
