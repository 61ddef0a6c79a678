// The object templates of the game scene's pool: the player's bullet, the hit sparks, the
// explosion, the portal with its spawner, one template per flying robot kind, and the terrace's
// enemies with their missiles, shells and ground cracks.
#pragma once

#include <memory>

#include "content/RobotKinds.h"
#include "platform/render/Animator.h"
#include "platform/scene/ObjectTemplate.h"

namespace zentara::Templates {

platform::ObjectTemplate ShooterBulletArena();
platform::ObjectTemplate HitParticles();
platform::ObjectTemplate SmallExplosionEffect();
platform::ObjectTemplate Portal();
/// The robot of `kind`, numbered `roboNumber` (its index in the portal's robot names).
platform::ObjectTemplate Robot(const RobotKind& kind, int roboNumber);

/// The portal's ring and core, a child "Gate" shrunk to nothing until it opens.
void AddPortalGate(platform::GameObject& root);
/// Closed, then Opening on "PortalOpen", Open (the core pulses), Closing on "PortalClose".
std::shared_ptr<const platform::AnimatorController> PortalAnimation();

// The terrace, by pool name: "MineBot", "MechBot", "Turret", "Saucer", "TerraceDrone", "Snake",
// "Missile", "Shell"; the crack is made by each landing mech bot, outside the pool.
platform::ObjectTemplate MineBotTemplate();
platform::ObjectTemplate MechBotTemplate();
platform::ObjectTemplate TurretTemplate();
platform::ObjectTemplate SaucerTemplate();
platform::ObjectTemplate DroneTemplate();
platform::ObjectTemplate SnakeTemplate();
platform::ObjectTemplate MissileTemplate();
platform::ObjectTemplate ShellTemplate();
platform::ObjectTemplate CrackTemplate();

/// Bullets fly this fast: a robot 150 units away is reached well within the bullet's 1 s life.
inline constexpr float kBulletSpeed = 220;

}  // namespace zentara::Templates
