// Particle systems as state: emission by rate and bursts, Play/Stop/Emit, lifetimes, one-shot
// effects ending, and the same particles for the same seed.
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

class ParticleSystemTest : public zentara::test::EngineTest {
protected:
    // Builds the system while its object is inactive, so that `playOnAwake` and the other fields
    // are in place when activation runs the hooks. Adding the component to an active object would
    // wake it before these assignments.
    ParticleSystem* MakeSparks(bool playOnAwake = false) {
        GameObject* go = Make("Sparks");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->emissionRate = 10;
        ps->startLifetime = 0.5f;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhilePlaying) {
    ParticleSystem* ps = MakeSparks();
    Frames(10);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    RunSeconds(2.0);
    // 10 particles a second for 2 seconds make 20, and with a lifetime of 0.5 seconds the last 5
    // are still alive.
    EXPECT_EQ(ps->totalEmitted(), 20);
    EXPECT_EQ(ps->particleCount(), 5) << "half a second of particles is alive";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheParticlesDieOut) {
    ParticleSystem* ps = MakeSparks();
    ps->Play();
    RunSeconds(1.0);
    ps->Stop();
    // Playing ends at once, whereas `isStopped` also waits for the live particles to go, so for a
    // while both are false.
    EXPECT_FALSE(ps->isPlaying());
    const long emitted = ps->totalEmitted();
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isStopped()) << "live particles remain";
    // Longer than the 0.5 second lifetime, so even a particle emitted just before the stop has
    // expired.
    RunSeconds(0.6);
    EXPECT_EQ(ps->totalEmitted(), emitted);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    RunSeconds(0.5);
    // Clearing takes effect inside the call; no frame runs before the count is read.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitWorksWithoutPlayingAndRespectsTheLimit) {
    ParticleSystem* ps = MakeSparks();
    ps->maxParticles = 8;
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    // 5 live particles plus 5 more would make 10, so the limit of 8 lets in 3 of the second batch.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 8);
    // The system was never played, yet its particles still age and die.
    RunSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
}

// The first burst brings 30 particles at the start and the second 10 more at 0.5 seconds. Emission
// ends at 1 second, but the second batch lives until about 1.3, so the system still plays at the
// third check and has finished by the last one, near 1.5.
TEST_F(ParticleSystemTest, AOneShotEffectStopsAfterItsDurationAndLastParticle) {
    ParticleSystem* ps = MakeSparks();
    ps->loop = false;
    ps->duration = 1.0f;
    ps->emissionRate = 0;
    ps->startLifetime = 0.8f;
    ps->bursts = {{0, 30}, {0.5f, 10}};
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->totalEmitted(), 30);
    RunSeconds(0.5);
    EXPECT_EQ(ps->totalEmitted(), 40);
    RunSeconds(0.5);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    RunSeconds(0.5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->totalEmitted(), 40);
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEveryCycle) {
    ParticleSystem* ps = MakeSparks();
    ps->duration = 1.0f;
    ps->emissionRate = 0;
    ps->bursts = {{0, 3}};
    ps->Play();
    // Bursts at 0, 1 and 2 seconds give 3 times 3. The one that opens the fourth cycle, at 3
    // seconds, must not be counted yet.
    RunSeconds(3.0);
    EXPECT_EQ(ps->totalEmitted(), 9);
}

TEST_F(ParticleSystemTest, PlayOnAwakeRestartsOnEveryActivation) {
    ParticleSystem* ps = MakeSparks(true);
    EXPECT_TRUE(ps->isPlaying());
    RunSeconds(0.3);
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "deactivation clears";
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // No frame has run since the reactivation, so zero shows that the clock was restarted and did
    // not go on from 0.3.
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongForwardWithinTheCone) {
    ParticleSystem* ps = MakeSparks();
    ps->transform().SetPosition({0, 1, 0});
    // A quarter turn about y carries forward onto +x, which is why the angles below are measured
    // from `Vector3::right()`.
    ps->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    ps->shapeAngle = 20;
    ps->startSpeed = 4;
    ps->Emit(50);
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.position, (Vector3{0, 1, 0}));
        EXPECT_NEAR(p.velocity.magnitude(), 4.0f, 1e-4f);
        // The shape angle is the half-angle of the cone, from its axis to its side, with a small
        // margin for rounding.
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::right()), 20.0f + 1e-3f);
    }
    Frames(1);
    // Within 20 degrees of +x at speed 4, the x part of the velocity is at least 4 · cos 20°,
    // about 3.76, so one frame is enough to move each particle forwards.
    for (const Particle& p : ps->particles()) EXPECT_GT(p.position.x, 0.0f) << "they move";
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    ParticleSystem* a = MakeSparks();
    ParticleSystem* b = MakeSparks();
    a->Emit(10);
    b->Emit(10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
    ParticleSystem* c = MakeSparks();
    // Set before the first emission, so the first random numbers drawn already come from the new
    // seed.
    c->randomSeed = 7;
    c->Emit(10);
    EXPECT_NE(c->particles()[3].velocity, a->particles()[3].velocity);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = MakeSparks();
    GameObject* child = Make("Smoke", &parent->transform());
    auto* smoke = child->AddComponent<ParticleSystem>();
    smoke->playOnAwake = false;
    parent->Play();
    EXPECT_TRUE(smoke->isPlaying());
    // The argument says whether children are included. False leaves the smoke playing, and the
    // plain call below shows that the default reaches it.
    parent->Stop(false);
    EXPECT_TRUE(smoke->isPlaying());
    parent->Stop();
    EXPECT_FALSE(smoke->isPlaying());
}

}  // namespace
