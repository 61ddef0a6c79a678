// The mech bot and its missiles: the drop, the crack, the turn to the player, the fire rate and
// its timer across activations, the game's end, the missile's aim and damage, and the two mends:
// a missile that misses is recalled after its lifetime, and a crack removes itself.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/ArenaFixture.h"
#include "enemies/MechBot.h"
#include "enemies/Missile.h"
#include "enemies/effects/AutoDestroy.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Find.h"

using namespace platform;

namespace zentara::test {
namespace {

constexpr float kCrackLife = 3;

// Adds a missile template to the arena's pool and a body to the player, and keeps one mech per
// test that Spawn can activate repeatedly.
class MechBotTest : public ArenaTest {
protected:
    void SetUp() override {
        pool->pooledObjectTemplates.push_back({ObjectTemplate{"Missile", [](GameObject& root) {
            root.SetLayer("Ignore Raycast");
            auto* trigger = root.AddComponent<SphereCollider>();
            trigger->isTrigger = true;
            trigger->radius = 0.5f;
            auto* missile = root.AddComponent<Missile>();
            missile->lifeTime = 4;
        }}, 0, true});
        player->SetPosition({0, 0, 0});
        auto* body = player->gameObject().AddComponent<SphereCollider>();
        // The sphere's centre lies five below the player, the same point a missile aims at, so a
        // well-aimed missile heads for the middle of the body. With radii of 2 and 0.5, they touch
        // once the centres are 2.5 apart.
        body->radius = 2;
        body->center = {0, -5, 0};
    }
    /// A mech as the spawner hands it out: taken from the pool (activated), then told its spot.
    MechBot* Spawn(Vector3 spot, int muzzles = 2) {
        // The mech is built on the first call alone. Later calls reuse it with its fields as they
        // were, and their muzzles argument has no effect.
        if (!mech) {
            BuildScope scope;
            GameObject* go = Make("MechBot");
            // Kept inactive while it is built, so that the SetActive(true) below is a real
            // activation on the first call too.
            go->SetActive(false);
            mech = go->AddComponent<MechBot>();
            mech->mainGo = Make("Body", &go->transform());
            for (int i = 0; i < muzzles; ++i) {
                GameObject* muzzle = Make("GunEnd", &go->transform());
                // Muzzles stand four apart: the first at x = -2, the second at x = 2. A mech with
                // one muzzle has it off centre, at -2.
                muzzle->transform().SetLocalPosition({4.0f * static_cast<float>(i) - 2, 12, 3});
                mech->gunEnds.push_back(muzzle);
            }
            mech->audioSource = go->AddComponent<AudioSource>();
            mech->audioSource->playOnAwake = false;
            for (const char* clip : {"incoming", "stomp", "launch"}) mech->audioClips.push_back(AudioClip::Tone(clip, 300, 0.1f));
            mech->crack = ObjectTemplate{"Crack", [](GameObject& root) { root.AddComponent<AutoDestroy>()->lifeTime = kCrackLife; }};
        }
        // Activation comes before the spot is known, so the mech must not depend on x, z, yStart
        // or player in its activation hook.
        mech->gameObject().SetActive(true);
        mech->x = spot.x;
        mech->z = spot.z;
        mech->yStart = 50;
        mech->player = player;
        return mech;
    }
    std::vector<Missile*> Missiles() const {
        std::vector<Missile*> out;
        // The list also holds idle copies and other templates' objects, hence the filters. The
        // result is in list order, so front() need not be the latest launch.
        for (auto& copy : pool->pooledObjectList)
            if (copy && copy->activeSelf())
                if (auto* m = copy->GetComponent<Missile>()) out.push_back(m);
        return out;
    }
    // The condition is tested before stepping, so one that already holds gives 0. A condition that
    // stays false gives `most`, which callers notice through the count they compare.
    int FramesUntil(const std::function<bool()>& pred, int most = 500) {
        int frames = 0;
        while (!pred() && frames < most) Frames(1), ++frames;
        return frames;
    }
    MechBot* mech = nullptr;
};

TEST_F(MechBotTest, ItDropsFromFiftyOntoItsSpotCracksTheGroundAndTurnsToThePlayer) {
    MechBot& m = *Spawn({30, 0, -100});
    EXPECT_FALSE(m.mainGo->activeSelf());
    EXPECT_EQ(m.audioSource->clip, m.audioClips[0]);
    EXPECT_TRUE(m.audioSource->isPlaying());
    EXPECT_EQ(FramesUntil([&] { return m.mainGo->activeSelf(); }), WaitFrames(0.1f));
    // From 50 down to -24 is 74. The expected first step is a tenth of that, 7.4, leaving the mech
    // at 42.6.
    EXPECT_NEAR(m.transform().localPosition().y, 50 - 74 * 0.1f, 0.01f);  // the first step of the fall
    const int fall = FramesUntil([&] { return !FindObjectsOfType<AutoDestroy>().empty(); });  // the crack marks the landing
    // One frame of slack either way, since a summed timer may cross 0.2 a frame earlier or later
    // than the count from here.
    EXPECT_GE(fall, FramesFor(0.2f) - 1);
    EXPECT_LE(fall, FramesFor(0.2f) + 1);
    EXPECT_EQ(m.transform().localPosition(), (Vector3{30, -24, -100}));
    std::vector<AutoDestroy*> cracks = FindObjectsOfType<AutoDestroy>();
    ASSERT_EQ(cracks.size(), 1u);
    Transform& crack = cracks[0]->transform();
    EXPECT_EQ(crack.gameObject().name, "Crack(Clone)");
    // Half a unit above the mech's landing height of -24.
    EXPECT_EQ(crack.position(), (Vector3{30, -23.5f, -100}));
    EXPECT_LT(Quaternion::Angle(crack.localRotation(), Quaternion::Euler(-90, 0, 0)), 0.01f);

    Frames(WaitFrames(0.5f));  // the turn comes half a second after the landing
    const Vector3 facing = m.transform().forward();
    EXPECT_NEAR(facing.y, 0, 1e-4f);  // only the turn about the vertical axis
    // The mech turns level while the player is 24 higher, so the two directions cannot match
    // fully: the flat distance is about 104.4 and the straight one about 107.1, a dot product near
    // 0.97. That is why the bound is 0.95.
    EXPECT_GT(Vector3::Dot(facing, (player->position() - m.transform().position()).normalized()), 0.95f);
    EXPECT_EQ(m.audioSource->clip, m.audioClips[1]);
    EXPECT_FALSE(m.canShoot);
    Frames(WaitFrames(0.5f));
    EXPECT_TRUE(m.canShoot);
    EXPECT_EQ(m.audioSource->clip, m.audioClips[2]);
}

TEST_F(MechBotTest, OneMissileLeavesEveryFirerateFromARandomMuzzleButNoneOnceTheGameIsOver) {
    MechBot& m = *Spawn({0, 0, -80});
    m.damage = 7;
    RunUntil([&] { return m.canShoot; }, 200);
    // Counted from the moment canShoot turns true, so the drop and the turn are not part of the
    // interval.
    const int first = FramesUntil([&] { return !Missiles().empty(); });
    EXPECT_GE(first, FramesFor(0.5f) - 1);
    EXPECT_LE(first, FramesFor(0.5f) + 1);
    Missile* missile = Missiles().front();
    EXPECT_EQ(missile->damage, 7);
    EXPECT_EQ(missile->player.get(), player);
    bool fromAMuzzle = false;
    // A distance rather than equality, because the missile may already have flown a little before
    // it is seen here.
    for (auto& muzzle : m.gunEnds) fromAMuzzle |= Vector3::Distance(muzzle->transform().position(), missile->transform().position()) < 1.5f;
    EXPECT_TRUE(fromAMuzzle);
    RunSeconds(2.0);
    // Two seconds at one shot per half second add about four to the first missile; asking for four
    // leaves room for one to be gone.
    EXPECT_GE(Missiles().size(), 4u);

    controller->gameWinOver = true;
    // Missiles() returns its own vector, so switching copies off inside the loop does not disturb
    // the walk. Clearing them means that a missile found later must be a new launch.
    for (Missile* flying : Missiles()) flying->gameObject().SetActive(false);
    RunSeconds(2.0);
    EXPECT_TRUE(Missiles().empty());
    EXPECT_LT(m.shotTimer(), m.firerate);  // the timer goes on turning over
}

TEST_F(MechBotTest, AMechFromThePoolAgainKeepsItsTimerSoItsFirstMissileComesSooner) {
    MechBot& m = *Spawn({0, 0, -80}, 1);
    m.firerate = 1;
    RunUntil([&] { return m.canShoot; }, 200);
    // Leaves the timer above 0.7 of a firerate of 1, so at most 0.3 seconds remain. A timer reset
    // by the new activation would need the full second and break the bound below.
    RunUntil([&] { return m.shotTimer() > 0.7f; }, 100);
    m.gameObject().SetActive(false);
    for (Missile* flying : Missiles()) flying->gameObject().SetActive(false);
    Spawn({20, 0, -90}, 1);
    RunUntil([&] { return m.canShoot; }, 200);
    const int first = FramesUntil([&] { return !Missiles().empty(); });
    EXPECT_LE(first, FramesFor(0.3f) + 1);
    // One muzzle: every missile leaves from it.
    EXPECT_LT(Vector3::Distance(Missiles().front()->transform().position(), m.gunEnds[0]->transform().position()), 1.5f);
}

TEST_F(MechBotTest, AMissileAimsOnceFiveBelowThePlayerAndHurtsItOnContact) {
    player->SetPosition({0, 0, 0});
    Missile::Launch("Missile", {0, -15, -60}, player, 12);
    Missile* missile = Missiles().front();
    Frames(1);
    EXPECT_EQ(missile->target, (Vector3{0, -5, 0}));
    const Vector3 heading = missile->transform().forward();
    // From (0, -15, -60) to the target (0, -5, 0) is (0, 10, 60). Flying along that line during
    // the first frame does not change the direction.
    EXPECT_GT(Vector3::Dot(heading, (Vector3{0, 10, 60}).normalized()), 0.9999f);
    player->SetPosition({30, 0, 0});  // the player moves: the missile does not steer
    Frames(1);
    EXPECT_EQ(missile->transform().forward(), heading);
    // Puts the player back on the missile's fixed course; left at x = 30 it would not be hit.
    player->SetPosition({0, 0, 0});
    const float before = PlayerHealthLeft();
    RunUntil([&] { return !missile->gameObject().activeSelf(); }, 200);
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), before - 12);
}

TEST_F(MechBotTest, TwoMissilesTouchingThePlayerInOneFrameBothDealTheirDamage) {
    // Both start at the same distance from the aim point, one unit to either side, so they arrive
    // together. The loss must be 5 + 5 = 10, which fails if the first hit shuts out the second.
    Missile::Launch("Missile", {1, -5, -20}, player, 5);
    Missile::Launch("Missile", {-1, -5, -20}, player, 5);
    const float before = PlayerHealthLeft();
    RunUntil([&] { return Missiles().empty(); }, 200);
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), before - 10);
}

TEST_F(MechBotTest, AMissileThatMissesGoesBackToThePoolAfterItsLifetime) {
    Missile::Launch("Missile", {0, -5, 20}, nullptr, 5);  // no player: it flies straight on, away
    Missile* missile = Missiles().front();
    const float before = PlayerHealthLeft();
    const int frames = FramesUntil([&] { return !missile->gameObject().activeSelf(); });
    // The lifetime has to end within FramesUntil's default limit of 500 frames, or the count would
    // stop there with the missile still flying.
    EXPECT_EQ(frames, WaitFrames(missile->lifeTime));
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), before);
    EXPECT_NEAR(missile->transform().position().z, 20 + missile->speed * missile->lifeTime, 0.1f);
}

TEST_F(MechBotTest, EveryLandingLeavesACrackThatRemovesItselfAfterItsLifetime) {
    MechBot& m = *Spawn({0, 0, -80});
    RunUntil([&] { return FindObjectsOfType<AutoDestroy>().size() == 1; }, 100);
    m.gameObject().SetActive(false);
    // The second landing must come before the first crack's three seconds run out, otherwise two
    // cracks would not exist at once.
    Spawn({40, 0, -120});
    EXPECT_TRUE(RunUntil([&] { return FindObjectsOfType<AutoDestroy>().size() == 2; }, 100));
    // Measured from the second landing, so the younger crack has outlived its lifetime as well.
    RunSeconds(kCrackLife + 0.1);
    EXPECT_TRUE(FindObjectsOfType<AutoDestroy>(true).empty());
}

}  // namespace
}  // namespace zentara::test
