/*
 * Checks how a robot loses health, dies, and reports its death. Hits go straight into OnHit,
 * except in the last test, where real bullets deliver them through a physics step. A death shows
 * up in three places that the tests read: the robot goes inactive, the spawner's counters change,
 * and a pooled explosion appears. Activation is what fills the health up, so a test that changes
 * maxHealth has to switch the robot off and on before the new value counts.
 */
#include <gtest/gtest.h>

#include "enemies/ArenaFixture.h"
#include "gameplay/PlayerBullet.h"
#include "persistence/XRSaveManager.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace zentara::test {
namespace {

class RoboHealthTest : public ArenaTest {
protected:
    void SetUp() override {
        controller->scoreText = Make("Score")->AddComponent<Text>();
        // Appended at the end, so index 0 remains the explosion's template, which the empty pool
        // test changes.
        pool->pooledObjectTemplates.push_back({ObjectTemplate{"HitParticles", [](GameObject&) {}}, 1, true});
        robot = MakeRobot({0, 0, 60});
        // Keeps the robot at z 60, where the explosion and the bullets are expected.
        robot.move->SetEnabled(false);
    }
    // Finds the first explosion copy whether it is active or not, so callers check its activity
    // themselves; nullptr if the pool holds none.
    GameObject* Explosion() const {
        for (auto& copy : pool->pooledObjectList)
            if (copy && copy->name == "SmallExplosionEffect(Clone)") return copy.get();
        return nullptr;
    }
    TestRobot robot{};
};

TEST_F(RoboHealthTest, HitsTakeHealthAndZeroOrLessDestroys) {
    struct Case {
        float maxHealth;
        std::vector<float> hits;
        bool destroyed;
        float left;  // when alive
    };
    // Hits are subtracted in turn: 10 - 3 - 3 leaves 4, while 10 - 25 falls below 0 and destroys.
    // The 0 in the destroyed rows is not compared with anything.
    const Case cases[] = {
        {1, {1}, true, 0},          // the default health: any hit of 1 or more
        {1, {0.5f}, false, 0.5f},
        {2, {1, 1}, true, 0},       // exactly 0
        {10, {3, 3}, false, 4},
        {10, {25}, true, 0},
    };
    for (const Case& c : cases) {
        robot.health->maxHealth = c.maxHealth;
        robot.go->SetActive(false);
        robot.go->SetActive(true);  // activation restores full health
        ASSERT_FLOAT_EQ(robot.health->currentHealth, c.maxHealth);
        for (float h : c.hits) robot.health->OnHit(h);
        EXPECT_EQ(!robot.go->activeSelf(), c.destroyed) << c.maxHealth;
        if (!c.destroyed) {
            EXPECT_FLOAT_EQ(robot.health->currentHealth, c.left);
        }
        robot.go->SetActive(true);
    }
}

TEST_F(RoboHealthTest, DestructionReportsTheKindAndLeavesAnExplosionForOneAndAHalfSeconds) {
    spawner->roboInGameCount = {3, 1, 0, 0, 0, 0, 0};
    robot.health->roboNumber = 1;
    // A tilted robot shows that the explosion takes its position but not its rotation.
    robot.go->transform().SetRotation(Quaternion::Euler(10, 70, 0));
    robot.health->OnHit(5);
    EXPECT_EQ(spawner->roboInGameCount[1], 0);
    EXPECT_EQ(spawner->totalRobosDestroyed, 1);
    EXPECT_EQ(spawner->objectivesTexts->text, "ROBOS 1/100");
    GameObject* boom = Explosion();
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->activeInHierarchy());
    EXPECT_EQ(boom->transform().position(), Vector3(0, 0, 60));
    EXPECT_EQ(boom->transform().rotation(), Quaternion::identity());
    EXPECT_EQ(boom->transform().localScale(), Vector3(10, 10, 10));
    EXPECT_FALSE(robot.go->activeSelf());
    // Stops one frame short of the 1.5 s, so the next single frame pins down when the explosion
    // goes.
    Frames(WaitFrames(1.5f) - 1);
    EXPECT_TRUE(boom->activeInHierarchy());
    Frames(1);
    EXPECT_FALSE(boom->activeInHierarchy());
}

TEST_F(RoboHealthTest, PassthroughViewDoublesTheExplosion) {
    Quorin::XR::SaveManager::Instance->state.arModeOn = true;
    robot.health->OnHit(1);
    ASSERT_NE(Explosion(), nullptr);
    EXPECT_EQ(Explosion()->transform().localScale(), Vector3(20, 20, 20));
}

TEST_F(RoboHealthTest, ARobotStillDiesWhenThePoolHasNoExplosionLeft) {
    // Without growth the pool cannot make a second copy. No frame runs between the two kills, so
    // the first explosion is still showing when the second robot dies.
    pool->pooledObjectTemplates[0].willGrow = false;  // one explosion, and it is busy
    robot.health->OnHit(1);
    ASSERT_NE(Explosion(), nullptr);
    TestRobot second = MakeRobot({10, 0, 60});
    second.move->SetEnabled(false);
    second.health->OnHit(1);
    EXPECT_FALSE(second.go->activeSelf());
    EXPECT_EQ(spawner->totalRobosDestroyed, 2);
}

TEST_F(RoboHealthTest, ReusedRobotStartsAtFullHealth) {
    robot.health->maxHealth = 30;
    robot.go->SetActive(false);
    robot.go->SetActive(true);
    robot.health->OnHit(10);
    // 30 - 10 leaves 20, and 25 more takes it to -5, so the reused robot would be dead at once if
    // the old value carried over.
    robot.health->OnHit(25);
    ASSERT_FALSE(robot.go->activeSelf());
    robot.go->SetActive(true);
    EXPECT_FLOAT_EQ(robot.health->currentHealth, 30);
}

// Two bullets reaching one robot in the same physics step: the robot dies once, is counted once
// and scores once per bullet that reached it.
TEST_F(RoboHealthTest, TwoBulletsInOneStepKillAndCountTheRobotOnce) {
    robot.health->scorePoints = 2;
    for (int i = 0; i < 2; ++i) {
        // Damage, speed and position are all set before the scope closes and the bullet starts.
        BuildScope scope;
        GameObject* go = Make("Bullet" + std::to_string(i));
        go->SetLayer("Ignore Raycast");
        auto* trigger = go->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        auto* bullet = go->AddComponent<PlayerBullet>();
        bullet->damage = 100;
        // Standing still half a unit from the robot's centre, both bullets overlap it from the
        // same first step instead of arriving one after the other.
        bullet->speed = 0;
        go->transform().SetPosition({0, 0, 60.5f});
    }
    Frames(1);
    EXPECT_FALSE(robot.go->activeSelf());
    EXPECT_EQ(spawner->totalRobosDestroyed, 1);
    EXPECT_EQ(spawner->roboInGameCount[0], 2);
    // One award of scorePoints, although two bullets were in place.
    EXPECT_EQ(controller->score, 2);
}

}  // namespace
}  // namespace zentara::test
