// TerraceUFO: the terrace's flying saucer never flies between places, it teleports. In an
// endless cycle of 8.8 s it flickers in at a random point of its box, hovers while turning to
// the player, fires three arcs one second apart (its RoboAttack), lingers and flickers out.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

class TerraceUFO : public platform::Component {
public:
    platform::Ref<platform::GameObject> model;  ///< shown and hidden to appear, flicker and vanish
    platform::Ref<platform::Transform> player;  ///< taken from the game controller on activation
    float minX = -180, maxX = 180;              ///< where it materialises (world space)
    float minY = 0, maxY = 100;
    float minZ = -100, maxZ = -130;
    platform::Ref<platform::AudioSource> audioSource;
    /// [0] the teleport, played as it appears and as it vanishes; [1] put on before the attacks.
    std::vector<std::shared_ptr<platform::AudioClip>> audioClips;

    void OnEnable() override;
    /// Turns toward the player, visible or not.
    void Update() override;

private:
    platform::Routine BotBehaviour();
    void Teleport();
    void Attack();
};
