// What mine bots, mech bots and turrets share: each drops from the sky onto the spot the
// terrace spawner gave it and lands facing the player; the mech bot and the turret then fire at
// a fixed rate. Positions are in the space of the enemy's parent (the pool's object); the ground
// lies at height -24.
#pragma once

#include "gameplay/TerraceEnemy.h"
#include "platform/scene/Component.h"

inline constexpr float kGroundHeight = -24;

/// x, z, yStart and player come with TerraceLanding (set by the spawner).
class DroppingBot : public platform::Component, public TerraceLanding {
public:
    platform::Ref<platform::GameObject> mainGo;  ///< the visible body, shown when the drop begins

protected:
    /// On activation: the body hidden at the top of the drop, with the spot it holds now.
    void HideAtTop();
    /// The drop begins: the body shown at the top.
    void ShowAtTop();
    /// One frame of a fall that takes `dropSeconds`.
    void DropStep(float& dropTimer, float dropSeconds);
    /// On the ground at the end of the drop.
    void Land();
    /// Turned toward the player about the vertical axis only.
    void FacePlayer();
};

/// A dropping bot that fires at a fixed rate once it is ready, and never after the game's end.
class DroppingGun : public DroppingBot {
public:
    bool canShoot = false;
    float damage = 10;      ///< of each shot
    float firerate = 0.5f;  ///< seconds between shots

    void Update() override;
    /// Fires one shot.
    virtual void Shoot() = 0;

    /// Private state, readable by tests and tools.
    float shotTimer() const { return timer; }

private:
    float timer = 0;  // toward the next shot; kept across activations
};
