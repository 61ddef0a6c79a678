// Turret: a gun emplacement of the terrace. It drops onto its spot like a mech bot (but cracks
// no ground), turns to the player, opens, and fires a shell from its muzzle at a fixed rate,
// each with a "Shoot" animation. Shells are pooled "Shell" objects flying as missiles do.
#pragma once

#include "enemies/DroppingBot.h"

namespace platform {
class Animator;
}

/// mainGo, the landing spot, the sounds ([0] the drop is about to start, [1] opening, [2] a
/// shot), canShoot, damage (of each shell) and firerate come with DroppingGun.
class Turret : public DroppingGun {
public:
    Turret() : DroppingGun(0.2f) {}

    platform::Ref<platform::Animator> anim;  ///< told "Open" once landed, "Shoot" at every shot
    platform::Ref<platform::GameObject> gunEnd;

    /// Fires one shell.
    void Shoot() override;

private:
    platform::Routine AfterLanding() override;
};
