// What mine bots, mech bots and turrets share: each drops from the sky onto the spot the
// terrace spawner gave it and lands; what it does then is its own. The mech bot and the turret
// then fire at a fixed rate. Positions are in the space of the enemy's parent (the pool's
// object); the ground lies at height -24.
#pragma once

#include <memory>
#include <vector>

#include "gameplay/TerraceEnemy.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

inline constexpr float kGroundHeight = -24;

/// x, z, yStart and player come with TerraceLanding (set by the spawner).
class DroppingBot : public platform::Component, public TerraceLanding {
public:
    platform::Ref<platform::GameObject> mainGo;  ///< the visible body, shown when the drop begins
    platform::Ref<platform::AudioSource> audioSource;
    /// The bot's sounds, by the moments each kind names.
    std::vector<std::shared_ptr<platform::AudioClip>> audioClips;

    /// Hides the body at the top of the drop (with the spot it holds now) and starts BotBehaviour.
    void OnEnable() override;

protected:
    explicit DroppingBot(float dropSeconds) : dropSeconds_(dropSeconds) {}

    /// On activation, before the drop begins.
    virtual void OnActivated() {}
    /// Right away, a tenth of a second before the drop.
    virtual void BeforeDrop() {}
    /// From the moment it stands on the ground.
    virtual platform::Routine AfterLanding() = 0;

    /// Turned toward the player about the vertical axis only.
    void FacePlayer();
    /// Sets the clip and plays it.
    void Play(std::size_t clip);

private:
    /// Waits 0.1 s, shows the body at the top and drops it to the ground, a step each frame.
    platform::Routine BotBehaviour();

    float dropSeconds_;
};

/// A dropping bot that fires at a fixed rate once it is ready, and never after the game's end.
class DroppingGun : public DroppingBot {
public:
    bool canShoot = false;
    float damage = 10;      ///< of each shot
    float firerate = 0.5f;  ///< seconds between shots

    void Update() override;
    /// Fires one shot.
    virtual void Shoot() = 0;

    /// Private state, readable by tests and tools.
    float shotTimer() const { return timer; }

protected:
    using DroppingBot::DroppingBot;
    void OnActivated() override { canShoot = false; }
    /// Plays the drop's warning (clip 0).
    void BeforeDrop() override { Play(0); }

private:
    float timer = 0;  // toward the next shot; kept across activations
};
