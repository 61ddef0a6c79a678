/*
 * Ages and emits particles once per frame from LateUpdate. Simulate first moves the live particles
 * and removes the dead, then, while the system is playing, spends the rest of the time step on the
 * start delay and on emission, cycle by cycle. Play, Stop and Pause only change the flags and
 * clocks that Simulate reads, so particles left after a plain Stop still live out their lives.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Below this a looping cycle would never advance.
constexpr float kShortestCycle = 0.01f;
// Used both for seconds left in a cycle and for fractions of a particle still owed.
constexpr float kEndTolerance = 1e-5f;

}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.paused_ = false;
        // A paused system is still playing, so it resumes here with its time, delay and emission
        // debt intact. Only a stopped one starts over, and even then the random sequence
        // continues.
        if (ps.playing_) return;
        ps.playing_ = true;
        ps.time_ = 0;
        ps.delayLeft_ = ps.startDelay;
        ps.emitDebt_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.playing_ = false;
        ps.paused_ = false;
        ps.time_ = 0;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    // Only a playing system can be paused; a stopped one keeps ageing its remaining particles.
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.paused_ = ps.playing_; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

bool ParticleSystem::isEmitting() const { return playing_ && !paused_ && (loop || time_ < duration); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::LateUpdate() {
    if (!paused_) Simulate(Time::deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 gravity = Vector3::down() * (9.81f * gravityModifier);
    // This runs before emission, so a new particle is first drawn at the emitter with its whole
    // lifetime ahead.
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!playing_) return;

    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of the step beyond the delay goes to emission: 0.01 s of delay left in a 0.03 s
        // step leaves 0.02 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    const float cycle = std::max(duration, kShortestCycle);
    while (dt > 0 && (loop || time_ < cycle)) {
        // A chunk never crosses the end of the cycle. With a cycle of 5 s, time 4.99 and a step of
        // 0.02, the first chunk ends the cycle and the second starts the next, firing bursts set
        // at 0.
        const float chunk = std::min(dt, cycle - time_);
        for (const ParticleBurst& b : bursts)
            if (b.time >= time_ && b.time < time_ + chunk) Emit(b.count);
        // Fractions carry over between frames: a rate of 10 with steps of 0.016 s adds 0.16 each,
        // so the seventh step reaches 1.12, emits one particle and keeps 0.12.
        emitDebt_ += emissionRate * chunk;
        const int due = static_cast<int>(emitDebt_ + kEndTolerance);
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
        time_ += chunk;
        dt -= chunk;
        if (cycle - time_ < kEndTolerance) time_ = cycle;  // float sums must still end the cycle
        if (loop && time_ >= cycle) time_ = 0;
    }
    // A finished one-shot effect counts as playing until its last particle dies.
    if (!loop && time_ >= cycle && particles_.empty()) playing_ = false;
}

float ParticleSystem::NextRandom() {
    // Zero means not yet seeded, so randomSeed counts only up to the first draw. Adding 1 keeps
    // seed 0 from giving a zero state, which xorshift could never leave.
    if (rng_ == 0) rng_ = (static_cast<std::uint64_t>(randomSeed) + 1) * 0x9E3779B97F4A7C15ull;
    // xorshift64*: small, fast and the same on every platform.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and below 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
    if (particleCount() >= maxParticles) return;
    // The square root spreads directions about evenly over the cone instead of crowding its axis:
    // a draw of 0.25 gives half the angle, 12.5° of 25°.
    const float tilt = shapeAngle * Mathf::Deg2Rad * std::sqrt(NextRandom());
    const float turn = 2.0f * Mathf::PI * NextRandom();
    const Vector3 local{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
    Particle p;
    p.position = transform().position();
    p.velocity = transform().rotation() * local * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.startLifetime = p.remainingLifetime = startLifetime;
    particles_.push_back(p);
    ++totalEmitted_;
}

}  // namespace platform
