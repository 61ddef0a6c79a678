// The turret: the drop without a crack, "Open" on landing, ready a second later, a shell with a
// "Shoot" every firerate, nothing once the game is over, and the timer kept across activations.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/ArenaFixture.h"
#include "enemies/Missile.h"
#include "enemies/Turret.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"

using namespace platform;

namespace zentara::test {
namespace {

// Drives a turret frame by frame through landing, opening and firing, and reads the outcome from
// its animator's trigger history, its audio source and the shells in the pool. SetUp builds the
// turret inactive; each test sets the fields it cares about and then calls Spawn, which activates
// it and hands over its spot and target before the next frame runs. The waits are bounded, so a
// turret that never acts fails a test instead of hanging it.
class TurretTest : public ArenaTest {
protected:
    void SetUp() override {
        pool->pooledObjectTemplates.push_back({ObjectTemplate{"Shell", [](GameObject& root) {
            auto* trigger = root.AddComponent<SphereCollider>();
            trigger->isTrigger = true;
            root.AddComponent<Missile>()->speed = 60;
        }}, 0, true});
        BuildScope scope;
        GameObject* go = Make("Turret");
        // Inactive while it is put together, so that Spawn activates it with the references below
        // in place.
        go->SetActive(false);
        turret = go->AddComponent<Turret>();
        turret->anim = go->AddComponent<Animator>();
        turret->mainGo = Make("Body", &go->transform());
        turret->gunEnd = Make("GunEnd", &turret->mainGo->transform());
        turret->gunEnd->transform().SetLocalPosition({0, 5, 6});
        turret->audioSource = go->AddComponent<AudioSource>();
        turret->audioSource->playOnAwake = false;
        // The order matters: the tests expect index 1 once "Open" is triggered and index 2 once
        // the turret can shoot.
        for (const char* clip : {"incoming", "open", "shot"}) turret->audioClips.push_back(AudioClip::Tone(clip, 300, 0.1f));
    }
    // spot.y is not read: the height comes from yStart.
    void Spawn(Vector3 spot) {
        turret->gameObject().SetActive(true);
        turret->x = spot.x;
        turret->z = spot.z;
        turret->yStart = 50;
        turret->player = player;
    }
    // Skips empty slots and inactive copies, so a shell that is deactivated leaves this count
    // while its "Shoot" stays in the trigger history.
    int Shells() const {
        return static_cast<int>(std::count_if(pool->pooledObjectList.begin(), pool->pooledObjectList.end(),
                                              [](auto& c) { return c && c->activeSelf() && c->name == "Shell(Clone)"; }));
    }
    int Triggered(const std::string& name) const {
        const auto& history = turret->anim->triggerHistory();
        return static_cast<int>(std::count(history.begin(), history.end(), name));
    }
    Turret* turret = nullptr;
};

TEST_F(TurretTest, ItStandsOnTheGroundAboutPointThreeSecondsInOpensThenAndIsReadyASecondLater) {
    Spawn({-40, 0, -60});
    int frames = 0;
    while (Triggered("Open") == 0 && frames < 100) Frames(1), ++frames;
    EXPECT_GE(frames, FramesFor(0.3f) - 1);
    EXPECT_LE(frames, FramesFor(0.3f) + 1);
    EXPECT_EQ(turret->transform().localPosition(), (Vector3{-40, -24, -60}));
    EXPECT_EQ(turret->audioSource->clip, turret->audioClips[1]);
    // Level, and pointing from (-40, -60) towards x = z = 0; a dot product above 0.99 allows about
    // 8 degrees of error.
    const Vector3 facing = turret->transform().forward();
    EXPECT_NEAR(facing.y, 0, 1e-4f);
    EXPECT_GT(Vector3::Dot(facing, (Vector3{40, 0, 60}).normalized()), 0.99f);
    EXPECT_FALSE(turret->canShoot);
    // Pins the exact frame: still not ready one frame before the wait is up, ready on the next.
    Frames(WaitFrames(1) - 1);
    EXPECT_FALSE(turret->canShoot);
    Frames(1);
    EXPECT_TRUE(turret->canShoot);
    EXPECT_EQ(turret->audioSource->clip, turret->audioClips[2]);
}

TEST_F(TurretTest, EveryShotIsAShellWithTheTurretsDamageAndAShootAnimationUntilTheGameEnds) {
    turret->damage = 9;
    Spawn({0, 0, -60});
    RunUntil([&] { return turret->canShoot; }, 200);
    RunSeconds(2.0);  // four shots at the default rate
    EXPECT_GE(Triggered("Shoot"), 3);
    EXPECT_LE(Triggered("Shoot"), 4);
    EXPECT_EQ(Shells(), Triggered("Shoot"));
    for (auto& copy : pool->pooledObjectList)
        if (copy && copy->activeSelf()) {
            EXPECT_EQ(copy->GetComponent<Missile>()->damage, 9);
            EXPECT_EQ(copy->GetComponent<Missile>()->player.get(), player);
        }
    controller->gameWinOver = true;
    const int shots = Triggered("Shoot");
    // As long as the stretch that gave at least three shots above, so an unchanged count means the
    // firing has stopped.
    RunSeconds(2.0);
    EXPECT_EQ(Triggered("Shoot"), shots);
}

TEST_F(TurretTest, ATurretFromThePoolAgainKeepsItsTimer) {
    turret->firerate = 1;
    Spawn({0, 0, -60});
    RunUntil([&] { return turret->canShoot; }, 200);
    // With a firerate of 1, a timer past 0.8 leaves under 0.2 s to the next shot. At 50 frames a
    // second that is about 10 frames after the turret is ready again; a timer restarted from zero
    // would need about 50 and break the limit below.
    RunUntil([&] { return turret->shotTimer() > 0.8f; }, 100);
    turret->gameObject().SetActive(false);
    const int shots = Triggered("Shoot");
    Spawn({0, 0, -60});
    RunUntil([&] { return turret->canShoot; }, 200);
    int frames = 0;
    while (Triggered("Shoot") == shots && frames < 100) Frames(1), ++frames;
    EXPECT_LE(frames, FramesFor(0.2f) + 1);
}

}  // namespace
}  // namespace zentara::test
