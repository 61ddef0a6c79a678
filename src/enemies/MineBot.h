// MineBot: a small walking mine of the terrace. It drops onto its spot in the strip in front of
// the player, turns toward the player, wakes and walks straight ahead; within 30 units of the
// player it blows itself up, dealing its damage and counting as destroyed. Shot first, it dies
// like any terrace enemy and deals nothing.
#pragma once

#include <memory>
#include <vector>

#include "enemies/DroppingBot.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace platform

/// mainGo and the landing spot come with DroppingBot.
class MineBot : public DroppingBot {
public:
    platform::Ref<platform::Animator> anim;  ///< told "Awake" (walks) and "Idle" (stops)
    bool move = false;                       ///< walking
    float speed = 5;                         ///< units per second
    platform::Ref<platform::AudioSource> audioSource;
    /// [0] landing, [1] waking.
    std::vector<std::shared_ptr<platform::AudioClip>> audioClips;
    float damage = 10;  ///< dealt to the player by the blast

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    platform::Routine BotBehaviour();
    void PlayClip(std::size_t index);
};
