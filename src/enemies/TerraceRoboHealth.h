// TerraceRoboHealth: the health of the terrace's mine bots, mech bots, turrets, saucers and
// drones. Bullets score its scorePoints and call OnHit; at zero it leaves a pooled explosion
// (a mech's four times larger), reports the kill to the terrace spawner and returns to the pool.
#pragma once

#include "gameplay/Damageable.h"

/// scorePoints (default 1) comes with Damageable.
class TerraceRoboHealth : public Damageable {
public:
    bool isMech = false;  ///< a mech bot: its explosion is four times larger
    int roboIndex = 0;    ///< the kind: 0 mine bot, 1 mech bot, 2 turret, 3 saucer, 4 drone
    float maxHealth = 10;
    float currentHealth = 0;

    void OnEnable() override;
    /// Applies one hit; health at or below zero destroys the enemy.
    void OnHit(float damage) override;
    /// Destroys the enemy at once, whatever its health, and counts it as killed.
    void DestroyBot();
};
