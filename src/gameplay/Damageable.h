// What the player's bullets can hurt: every enemy health component derives from this, so the
// bullet's hit table needs no knowledge of the enemy kinds.
#pragma once

#include "platform/scene/Component.h"

class Damageable : public platform::Component {
public:
    /// Score added for each hit, before the hit is applied.
    int scorePoints = 1;

    /// Applies one hit of `damage`.
    virtual void OnHit(float damage) = 0;
};
