// RoboAttack: the electric arc of a flying attacker. One call takes the damage off the player at
// once and shows a flickering two-point line from the muzzle to a point near the player.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioSource;
class LineRenderer;
}  // namespace platform

class RoboAttack : public platform::Component {
public:
    platform::Ref<platform::GameObject> shootEnd;       ///< the muzzle: the arc starts here
    platform::Ref<platform::LineRenderer> lineRenderer; ///< two points, hidden between attacks
    platform::Ref<platform::AudioSource> attackSound;   ///< played at the start of every arc
    float damageAmount = 5;

    void Start() override;
    void OnDisable() override;

    /// Damages the player and shows an arc of 0.2 s; nothing once the game is over.
    void Attack();
    /// The same with an arc of `attackTime` seconds of game time.
    void Attack(float attackTime);

private:
    platform::Routine ElectricArc();
    platform::Routine ElectricArc(float attackTime);
    void ShowLine(bool shown);

    platform::Ref<platform::Transform> player;
    platform::Vector3 zapNoise{};
};
