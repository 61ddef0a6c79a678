// Player bullets: life and flight on game time, the hit table, stopping on the "Vortan" layer,
// and one hit for an enemy that two bullets enter in the same step.
#include <gtest/gtest.h>

#include "gameplay/GameTestFixture.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;
using namespace zentara::test;

namespace {

/// An enemy health of the table's other rows (terrace bots, the snake): counts its hits.
struct CountingHealth : Damageable {
    // Kept apart from the damage sum, so that two hits cannot be mistaken for one stronger hit.
    int hits = 0;
    float taken = 0;
    void OnHit(float damage) override {
        ++hits;
        taken += damage;
    }
};

// Tests place a bullet with Shoot and a collider with Target, let frames carry the bullet into it,
// then read the outcome from the bullet's active state, the score, the enemy's health and the
// active sparks.
class PlayerBulletTest : public GameTest {
protected:
    void SetUp() override {
        Prepare(2, 0);
        LoadGame();
        // Lets the Start methods run, the pool's filling among them, before a test asks for a
        // bullet.
        Frames(1);
    }
    /// A bullet as the weapon prepares it: placed at `from`, facing +z, with the damage.
    PlayerBullet& Shoot(Vector3 from, float damage = 10, Transform* aimAt = nullptr) {
        // The lookup leaves the copy inactive, which gives time to set its fields before its
        // start-of-life code runs.
        GameObject* go = scene.pool->GetPooledObject("ShooterBulletArena");
        auto* b = go->GetComponent<PlayerBullet>();
        b->damage = damage;
        b->target = aimAt;
        go->transform().SetPosition(from);
        go->transform().SetRotation(Quaternion::identity());
        // Must come last: the bullet turns to its target on activation, so the target and the
        // position have to be set by then.
        go->SetActive(true);
        return *b;
    }
    /// A target at `at`: a box of the given tag and layer, with a health component.
    template <class Health = RoboHealth>
    Health& Target(Vector3 at, const std::string& tag, const std::string& layer, float size = 2) {
        GameObject* go = Make("Target");
        // The tag selects the row of the hit table and the layer decides whether the bullet stops.
        // They are separate parameters because the tests combine them freely.
        go->tag = tag;
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->size = {size, size, size};
        return *go->AddComponent<Health>();
    }
    // Finished sparks remain in the pool's list, so the name alone is not enough and the active
    // flag is checked as well.
    int ActiveSparks() const {
        int n = 0;
        for (auto& copy : scene.pool->pooledObjectList)
            if (copy->name == "HitParticles(Clone)" && copy->activeSelf()) ++n;
        return n;
    }
};

// At speed 10, half a second gives z = 5. The life of one second is bracketed by checks at 0.98 s,
// still flying, and 1.02 s, ended.
TEST_F(PlayerBulletTest, ABulletThatHitsNothingFliesStraightAndEndsAfterOneSecondOfGameTime) {
    PlayerBullet& b = Shoot({0, 0, 0});
    b.speed = 10;
    RunSeconds(0.5);
    EXPECT_NEAR(b.transform().position().z, 5, 0.01f);
    RunSeconds(0.48);
    EXPECT_TRUE(b.gameObject().activeSelf());
    RunSeconds(0.04);
    EXPECT_FALSE(b.gameObject().activeSelf());
}

// Three real seconds are three times the bullet's life, yet no game time passes.
TEST_F(PlayerBulletTest, AtTimeScaleZeroABulletNeitherMovesNorExpires) {
    PlayerBullet& b = Shoot({0, 0, 0});
    Time::timeScale = 0;
    RunSeconds(3);
    EXPECT_TRUE(b.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(b.transform().position().z, 0);
}

TEST_F(PlayerBulletTest, AHitScoresBeforeItLandsAndStopsOnTheVortanLayerWithASpark) {
    RoboHealth& robo = Target({0, 0, 20}, "Vortan", "Vortan");
    robo.scorePoints = 2;
    // Health 3 against damage 10 makes the first hit the killing one, which shows that the score
    // does not depend on the enemy surviving.
    robo.maxHealth = robo.currentHealth = 3;
    PlayerBullet& b = Shoot({0, 0, 0}, 10);
    RunUntil([&] { return !b.gameObject().activeSelf(); }, 100);
    EXPECT_EQ(scene.controller->score, 2) << "the killing hit scores too";
    EXPECT_FALSE(robo.gameObject().activeSelf()) << "destroyed";
    // The box is 2 deep around z = 20 and so spans 19 to 21; a bullet beyond 21 would have passed
    // through.
    EXPECT_LE(b.transform().position().z, 21) << "stopped at the robot";
    EXPECT_EQ(ActiveSparks(), 1);
    RunSeconds(0.22);
    EXPECT_EQ(ActiveSparks(), 0) << "the spark lasts 0.2 s";
}

// On the "Default" layer a hit scores and hurts but does not end the flight. One bullet collects 3
// + 4 = 7 points, and the second enemy still takes the full damage of 7.
TEST_F(PlayerBulletTest, ATaggedEnemyOffTheVortanLayerIsHurtAndTheBulletFliesOnToHitAgain) {
    auto& first = Target<CountingHealth>({0, 0, 20}, "TerraceBot", "Default");
    auto& second = Target<CountingHealth>({0, 0, 40}, "TerraceBot", "Default");
    first.scorePoints = 3;
    second.scorePoints = 4;
    PlayerBullet& b = Shoot({0, 0, 0}, 7);
    RunSeconds(0.5);
    EXPECT_EQ(first.hits, 1);
    EXPECT_EQ(second.hits, 1);
    EXPECT_FLOAT_EQ(second.taken, 7);
    EXPECT_EQ(scene.controller->score, 7);
    EXPECT_TRUE(b.gameObject().activeSelf());
    // A spark marks a stop, not a hit, so two hits in passing leave none.
    EXPECT_EQ(ActiveSparks(), 0);
}

// The tag and collider sit on the body part and the health on its parent, so the search must climb
// from the part that was struck. The part's layer still stops the bullet.
TEST_F(PlayerBulletTest, TheSnakeRowFindsTheHealthOnAnAncestorOfTheTaggedPart) {
    GameObject* snake = Make("Snake");
    auto* health = snake->AddComponent<CountingHealth>();
    health->scorePoints = 5;
    GameObject* part = Make("BodyPart3", &snake->transform());
    part->tag = "Snake";
    part->SetLayer("Vortan");
    part->transform().SetPosition({0, 0, 20});
    part->AddComponent<BoxCollider>()->size = {2, 2, 2};
    PlayerBullet& b = Shoot({0, 0, 0}, 9);
    RunSeconds(0.5);
    EXPECT_EQ(health->hits, 1);
    EXPECT_EQ(scene.controller->score, 5);
    EXPECT_FALSE(b.gameObject().activeSelf());
}

TEST_F(PlayerBulletTest, AColliderOnTheVortanLayerThatMatchesNoRowStopsTheBulletWithoutScoring) {
    GameObject* wall = Make("Shield");
    wall->SetLayer("Vortan");
    wall->transform().SetPosition({0, 0, 20});
    wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
    PlayerBullet& b = Shoot({0, 0, 0});
    // The limit is shorter than the bullet's life, so a bullet that merely ran out of time would
    // fail here.
    ASSERT_TRUE(RunUntil([&] { return !b.gameObject().activeSelf(); }, 25)) << "well before its second is up";
    // The wall is 1 thick around z = 20, which puts its far face at 20.5.
    EXPECT_LE(b.transform().position().z, 20.5f);
    EXPECT_EQ(scene.controller->score, 0);
    EXPECT_EQ(ActiveSparks(), 1);
}

// Either bullet's damage of 5 exceeds the health of 1. The first destroys the robot, and the
// second must then neither score nor count another kill, although it arrives in the same step.
TEST_F(PlayerBulletTest, TwoBulletsEnteringOneEnemyInOneStepCountOneKill) {
    RoboHealth& robo = Target({0, 0, 2}, "Vortan", "Vortan");
    robo.maxHealth = robo.currentHealth = 1;
    robo.roboNumber = 0;
    scene.career->roboInGameCount[0] += 1;  // the robot is in the game's books
    // The box spans x from -1 to 1, so bullets at -0.3 and 0.3 meet its front face side by side.
    Shoot({-0.3f, 0, 0}, 5);
    Shoot({0.3f, 0, 0}, 5);
    Frames(3);
    EXPECT_FALSE(robo.gameObject().activeSelf());
    EXPECT_EQ(scene.career->totalRobosDestroyed, 1);
    EXPECT_EQ(scene.controller->score, 1) << "only the first bullet reached it";
}

// The first angle is checked before a frame has run, so the turn belongs to activation. Moving the
// mark to the other side afterwards leaves the heading as it was.
TEST_F(PlayerBulletTest, ABulletTurnsToItsTargetOnceAndAReusedOneForgetsIt) {
    GameObject* mark = Make("Mark");
    mark->transform().SetPosition({30, 0, 30});
    PlayerBullet& b = Shoot({0, 0, 0}, 1, &mark->transform());
    EXPECT_NEAR(Vector3::Angle(b.transform().forward(), Vector3{1, 0, 1}), 0, 0.01f);
    mark->transform().SetPosition({-30, 0, 30});
    Frames(5);
    EXPECT_NEAR(Vector3::Angle(b.transform().forward(), Vector3{1, 0, 1}), 0, 0.01f) << "it does not home";
    b.gameObject().SetActive(false);
    // Cleared during deactivation itself, so a copy waiting in the pool holds no old target.
    EXPECT_FALSE(b.target);
}

}  // namespace
