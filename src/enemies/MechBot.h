// MechBot: a heavy walker of the terrace. It drops from the sky onto its spot, cracks the
// ground, turns to the player and then fires missiles from a random muzzle at a fixed rate
// until it is destroyed (its health is a TerraceRoboHealth with isMech set).
#pragma once

#include <memory>
#include <vector>

#include "enemies/DroppingBot.h"
#include "platform/scene/ObjectTemplate.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

/// mainGo, the landing spot, canShoot, damage (of each missile) and firerate come with DroppingGun.
class MechBot : public DroppingGun {
public:
    platform::ObjectTemplate crack;  ///< the ground crack, made anew at each landing
    std::vector<platform::Ref<platform::GameObject>> gunEnds;  ///< each missile leaves from a random one
    platform::Ref<platform::AudioSource> audioSource;
    /// [0] the drop is about to start, [1] turned to the player, [2] a shot.
    std::vector<std::shared_ptr<platform::AudioClip>> audioClips;

    void OnEnable() override;
    /// Fires one missile from a random muzzle.
    void Shoot() override;

private:
    platform::Routine BotBehaviour();
    void CrackGround();
};
