// Missile: what mech bots fire, and the turrets' shells. In its first frame it aims once at a
// point 5 below the player, then flies straight along its nose; touching the player's collider
// ("Player") deals its damage and sends it back to the pool. One that misses goes back to the
// pool when its lifetime is up.
#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Missile : public platform::Component {
public:
    platform::Ref<platform::Transform> player;  ///< set by the one that fires it
    float damage = 0;                           ///< set by the one that fires it
    float speed = 40;                           ///< units per second
    float lifeTime = 10;                        ///< seconds of game time before a miss is recalled
    platform::Vector3 target{};                 ///< the aim point, fixed once per flight

    /// Takes a `poolName` copy ("Missile", "Shell") from the pool at `position`, without rotation,
    /// and tells it whom it flies at and what it deals.
    static void Launch(const std::string& poolName, platform::Vector3 position,
                       const platform::Ref<platform::Transform>& player, float damage);

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Routine Recall();

    bool setTarget = false;  // aimed in this flight
};
