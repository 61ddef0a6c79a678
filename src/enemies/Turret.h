// Turret: a gun emplacement of the terrace. It drops onto its spot like a mech bot (but cracks
// no ground), turns to the player, opens, and fires a shell from its muzzle at a fixed rate,
// each with a "Shoot" animation. Shells are pooled "Shell" objects flying as missiles do.
#pragma once

#include <memory>
#include <vector>

#include "enemies/DroppingBot.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace platform

/// mainGo, the landing spot, canShoot, damage (of each shell) and firerate come with DroppingGun.
class Turret : public DroppingGun {
public:
    platform::Ref<platform::Animator> anim;  ///< told "Open" once landed, "Shoot" at every shot
    platform::Ref<platform::GameObject> gunEnd;
    platform::Ref<platform::AudioSource> audioSource;
    /// [0] the drop is about to start, [1] opening, [2] a shot.
    std::vector<std::shared_ptr<platform::AudioClip>> audioClips;

    void OnEnable() override;
    /// Fires one shell.
    void Shoot() override;

private:
    platform::Routine BotBehaviour();
};
