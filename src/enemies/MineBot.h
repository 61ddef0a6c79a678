// MineBot: a small walking mine of the terrace. It drops onto its spot in the strip in front of
// the player, turns toward the player, wakes and walks straight ahead; within 30 units of the
// player it blows itself up, dealing its damage and counting as destroyed. Shot first, it dies
// like any terrace enemy and deals nothing.
#pragma once

#include "enemies/DroppingBot.h"

namespace platform {
class Animator;
}

/// mainGo, the landing spot and the sounds ([0] landing, [1] waking) come with DroppingBot.
class MineBot : public DroppingBot {
public:
    MineBot() : DroppingBot(0.5f) {}  // a mine falls more slowly than a mech bot or a turret

    platform::Ref<platform::Animator> anim;  ///< told "Awake" (walks) and "Idle" (stops)
    bool move = false;                       ///< walking
    float speed = 5;                         ///< units per second
    float damage = 10;                       ///< dealt to the player by the blast

    void Update() override;
    void OnDisable() override;

private:
    void OnActivated() override { move = false; }
    platform::Routine AfterLanding() override;
};
