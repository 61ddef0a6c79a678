// The object templates of the game scene's pool: the player's bullet, the hit sparks, the
// explosion, the portal with its spawner, and one template per flying robot kind.
#pragma once

#include "content/RobotKinds.h"
#include "platform/scene/ObjectTemplate.h"

namespace zentara::Templates {

platform::ObjectTemplate ShooterBulletArena();
platform::ObjectTemplate HitParticles();
platform::ObjectTemplate SmallExplosionEffect();
platform::ObjectTemplate Portal();
/// The robot of `kind`, numbered `roboNumber` (its index in the portal's robot names).
platform::ObjectTemplate Robot(const RobotKind& kind, int roboNumber);

/// Bullets fly this fast: a robot 150 units away is reached well within the bullet's 1 s life.
inline constexpr float kBulletSpeed = 220;

}  // namespace zentara::Templates
