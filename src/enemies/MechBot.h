// MechBot: a heavy walker of the terrace. It drops from the sky onto its spot, cracks the
// ground, turns to the player and then fires missiles from a random muzzle at a fixed rate
// until it is destroyed (its health is a TerraceRoboHealth with isMech set).
#pragma once

#include <vector>

#include "enemies/DroppingBot.h"
#include "platform/scene/ObjectTemplate.h"

/// mainGo, the landing spot, the sounds ([0] the drop is about to start, [1] turned to the
/// player, [2] a shot), canShoot, damage (of each missile) and firerate come with DroppingGun.
class MechBot : public DroppingGun {
public:
    MechBot() : DroppingGun(0.2f) {}

    platform::ObjectTemplate crack;  ///< the ground crack, made anew at each landing
    std::vector<platform::Ref<platform::GameObject>> gunEnds;  ///< each missile leaves from a random one

    /// Fires one missile from a random muzzle.
    void Shoot() override;

private:
    platform::Routine AfterLanding() override;
    void CrackGround();
};
