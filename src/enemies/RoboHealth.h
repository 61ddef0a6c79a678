// RoboHealth: the health of a flying robot. Bullets score its scorePoints and call OnHit; at zero
// it reports the kill to the career spawner, leaves a pooled explosion and returns to the pool.
#pragma once

#include "gameplay/Damageable.h"

/// scorePoints (default 1) comes with Damageable.
class RoboHealth : public Damageable {
public:
    int roboNumber = 0;     ///< the robot's kind: its index in the portal's robot names
    float maxHealth = 1;
    float currentHealth = 0;

    void OnEnable() override;
    /// Applies one hit; health at or below zero destroys the robot.
    void OnHit(float damage) override;
};
