// The player's weapon: aims along the camera, fires on its own at a fixed rate while the aim
// rests on something, and sends pooled bullets from the muzzle toward what it aims at.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

class Shooter : public platform::Component {
public:
    static inline platform::Ref<Shooter> instance;

    // Set by the scene.
    platform::Ref<platform::Transform> gunEnd;  // bullets start 3 units ahead of it, with its rotation
    platform::Ref<platform::ParticleSystem> muzzleFlash;
    platform::Ref<platform::AudioSource> laserSound;
    platform::Ref<platform::Transform> cam;     // the aiming ray: its position and forward axis

    float firerate = 0.5f;  // least seconds of game time between two automatic shots
    float damage = 0;       // per bullet; from the saved armour before the first frame
    bool autoShoot = true;

    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;

    /// Fires one shot at once, whatever the rate and whatever the aim rests on.
    void Fire();

    /// Seconds since the last shot, capped a little above the fire rate.
    float timeSinceShot() const { return timer; }

private:
    platform::Transform* Aim() const;
    void FireBullet(platform::Transform* target);
    void PlayShotEffects();

    float timer = 0;
};
