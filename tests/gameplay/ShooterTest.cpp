// The player's weapon: automatic fire at the rate while the aim rests on something, the fire
// control, the bullets it prepares, and game over.
#include <gtest/gtest.h>

#include "gameplay/GameTestFixture.h"
#include "platform/audio/Mixer.h"
#include "platform/log/Log.h"

using namespace platform;
using namespace zentara::test;

namespace {

class ShooterTest : public GameTest {
protected:
    /// An arena game with a sturdy robot 60 units in front of the player (or none).
    Shooter& Armed(bool withTarget = true, float firerate = 0.5f) {
        Prepare(2, 0);
        Progress().damage = 35;
        SaveManager::instance->UpdateState();
        // The weapon and the robot are set up as part of loading, so they are in place before the
        // first frame runs.
        LoadGame(2, [withTarget, firerate, this](GameScene& g) {
            g.shooter->firerate = firerate;
            g.shooter->autoShoot = true;
            // Leaves target null, so tests armed without a robot must not use it.
            if (!withTarget) return;
            GameObject* robot = GameObject::Create("Target");
            robot->tag = "Vortan";
            robot->SetLayer("Vortan");
            robot->transform().SetPosition({0, 0, 60});
            robot->AddComponent<SphereCollider>()->radius = 2;
            auto* health = robot->AddComponent<RoboHealth>();
            // Far more than 35 per bullet can use up, so the robot stays in the aim throughout a
            // test.
            health->maxHealth = 1e9f;
            target = robot;
        });
        Frames(1);
        return *scene.shooter;
    }
    // Counts sounds, not bullets, so a shot for which the pool had no bullet is included.
    static int Shots() { return Audio::PlayCount("laser"); }
    // Selects by component, because the pool's list also holds other objects, such as hit sparks.
    std::vector<PlayerBullet*> FlyingBullets() const {
        std::vector<PlayerBullet*> out;
        for (auto& copy : scene.pool->pooledObjectList)
            if (copy->activeSelf())
                if (auto* b = copy->GetComponent<PlayerBullet>()) out.push_back(b);
        return out;
    }

    GameObject* target = nullptr;
};

// A rate of 0.5 s at 0.02 s a frame is 25 frames. The 130 frames reach shots at 25, 50, 75, 100
// and 125.
TEST_F(ShooterTest, WithTheAimOnARobotShotsComeEveryFireRateOfGameTime) {
    Shooter& gun = Armed(true, 0.5f);
    EXPECT_FLOAT_EQ(gun.damage, 35);
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 130; ++frame) {
        const int before = Shots();
        Frames(1);
        if (Shots() > before) shotFrames.push_back(frame);
    }
    ASSERT_GE(shotFrames.size(), 4u);
    EXPECT_EQ(shotFrames[0], 25) << "the first shot comes a fire rate after the start";
    for (std::size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 25);
    EXPECT_GT(scene.controller->score, 0) << "the bullets reached the robot";
}

// 2.6 s of game time holds five whole intervals of 0.5 s, and the spare 0.1 s keeps rounding from
// deciding the count.
TEST_F(ShooterTest, HalfTheTimeScaleHalvesTheRate) {
    Armed(true, 0.5f);
    Time::timeScale = 0.5f;
    RunSeconds(5.2);  // 2.6 s of game time
    EXPECT_EQ(Shots(), 5);
}

// With nothing to shoot at, the timer runs until it has passed 0.6 and then rests. It can
// overshoot by one step of 0.02 at most, which gives the upper bound of 0.62.
TEST_F(ShooterTest, WithTheAimOnNothingNoShotComesAndTheTimerStopsAboveTheRate) {
    Shooter& gun = Armed(false, 0.5f);
    RunSeconds(3);
    EXPECT_EQ(Shots(), 0);
    EXPECT_GT(gun.timeSinceShot(), 0.6f);
    EXPECT_LE(gun.timeSinceShot(), 0.62f + 1e-4f);
}

// The timer passes the rate while the robot is hidden, so the shot is already due when the aim
// finds it again.
TEST_F(ShooterTest, ATargetThatComesIntoViewAfterAPauseIsShotAtOnce) {
    Shooter& gun = Armed(true, 0.5f);
    target->SetActive(false);
    RunSeconds(2);
    const int before = Shots();
    target->SetActive(true);
    Frames(1);
    EXPECT_EQ(Shots(), before + 1);
    // Not 0, because the shot resets the timer and the same frame's 0.02 s is then added.
    EXPECT_FLOAT_EQ(gun.timeSinceShot(), 0.02f);
}

TEST_F(ShooterTest, AutomaticFireStopsTheMomentTheGameIsOver) {
    Shooter& gun = Armed(true, 0.5f);
    // Long enough for one shot and part of the next interval, so a timer that kept running would
    // show up below.
    RunSeconds(0.6);
    const int before = Shots();
    const float timer = gun.timeSinceShot();
    scene.controller->GameWinOver(true);
    RunSeconds(2);
    EXPECT_EQ(Shots(), before);
    EXPECT_FLOAT_EQ(gun.timeSinceShot(), timer) << "the timer stands still too";
}

// Fire heeds neither the timer nor the end of the game. Two calls without a frame between them
// take two different copies, since the first is already active.
TEST_F(ShooterTest, TheFireControlShootsAtOnceEvenTwiceInAFrameAndAfterTheGame) {
    Shooter& gun = Armed(true, 0.5f);
    gun.autoShoot = false;
    RunSeconds(2);
    EXPECT_EQ(Shots(), 0) << "with automatic fire off only the control shoots";
    gun.Fire();
    gun.Fire();
    EXPECT_EQ(Shots(), 2);
    EXPECT_EQ(FlyingBullets().size(), 2u);
    // Fire resets the timer too, and no frame has passed since to add to it.
    EXPECT_FLOAT_EQ(gun.timeSinceShot(), 0);
    scene.controller->GameWinOver(true);
    gun.Fire();
    EXPECT_EQ(Shots(), 3);
}

TEST_F(ShooterTest, ABulletStartsAheadOfTheMuzzleFacingItsTargetWithTheWeaponsDamage) {
    Shooter& gun = Armed(true, 0.5f);
    gun.autoShoot = false;
    gun.Fire();
    ASSERT_EQ(FlyingBullets().size(), 1u);
    PlayerBullet& b = *FlyingBullets()[0];
    EXPECT_FLOAT_EQ(b.damage, 35);
    EXPECT_EQ(b.target.get(), &target->transform());
    const Vector3 muzzle = gun.gunEnd->position() + gun.gunEnd->forward() * 3;
    EXPECT_NEAR(Vector3::Distance(b.transform().position(), muzzle), 0, 1e-4f);
    // Measured from where the bullet starts, 3 units ahead of the gun's end, because that is the
    // point it turns from.
    const Vector3 toTarget = (target->transform().position() - muzzle).normalized();
    EXPECT_NEAR(Vector3::Angle(b.transform().forward(), toTarget), 0, 0.01f);
    EXPECT_TRUE(gun.muzzleFlash->isPlaying());
}

TEST_F(ShooterTest, AShotAtNothingStillFlashesSoundsAndFliesStraightAlongTheGun) {
    Shooter& gun = Armed(false, 0.5f);
    // Turned by 10 degrees so that flight along the gun differs from flight straight ahead in the
    // world.
    gun.gunEnd->SetLocalRotation(Quaternion::Euler(0, 10, 0));
    gun.Fire();
    ASSERT_EQ(FlyingBullets().size(), 1u);
    PlayerBullet& b = *FlyingBullets()[0];
    EXPECT_EQ(Shots(), 1);
    EXPECT_FALSE(b.target);
    EXPECT_FLOAT_EQ(b.damage, 35);
    EXPECT_NEAR(Quaternion::Angle(b.transform().rotation(), gun.gunEnd->rotation()), 0, 0.01f);
}

TEST_F(ShooterTest, WhenThePoolHasNoBulletTheShotIsSkippedWithOneWarning) {
    // Both settings must precede Armed, since the pool is built from them when the scene loads.
    arena.bullets = 1;
    arena.bulletsGrow = false;
    Shooter& gun = Armed(true, 0.5f);
    gun.autoShoot = false;
    gun.Fire();
    // Starts after the successful shot, so the text comes from the failed one.
    platform::LogCapture log;
    gun.Fire();
    const std::string err = log.text();
    EXPECT_NE(err.find("ShooterBulletArena"), std::string::npos);
    EXPECT_EQ(FlyingBullets().size(), 1u);
    EXPECT_EQ(Shots(), 2) << "the sound and the flash are the control's answer";
}

}  // namespace
