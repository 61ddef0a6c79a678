// Particle effects simulated on the CPU as plain state: particles are emitted from the object's
// position in a cone around its forward axis and age on scaled time, after Update (LateUpdate).
// Each system draws from its own seeded generator, so the game's random sequence is untouched.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

struct Particle {
    Vector3 position;   // world space
    Vector3 velocity;   // units per second
    Color color;
    float size = 1;
    float startLifetime = 1;
    float remainingLifetime = 1;
};

struct ParticleBurst {
    float time = 0;     // seconds into the cycle
    int count = 1;
};

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    float duration = 5.0f;        // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;      // plays when the object becomes active
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f; // times 9.81 units/s² downwards
    int maxParticles = 1000;
    float emissionRate = 10.0f;   // particles per second
    std::vector<ParticleBurst> bursts;
    float shapeAngle = 25.0f;     // half-angle of the emission cone, degrees
    std::uint32_t randomSeed = 1;

    /// Starts (or resumes) emitting; also the child systems when withChildren.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives unless told to clear.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    /// Emits count particles at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    /// Playing and still inside its cycle (a non-looping system stops emitting after duration).
    bool isEmitting() const;
    /// Not playing and no live particles.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    /// Particles emitted since creation (counts all, dead ones included).
    long totalEmitted() const { return totalEmitted_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Simulate(float dt);
    void EmitOne();
    float NextRandom();
    template <class F> void ForSelfAndChildren(bool withChildren, F f);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitDebt_ = 0;
    int nextBurst_ = 0;
    long totalEmitted_ = 0;
    std::uint64_t rng_ = 0;
};

}  // namespace platform
