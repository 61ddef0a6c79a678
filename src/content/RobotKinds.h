// The seven flying robot kinds of the arena: how each looks (parts of procedural meshes and its
// colours) and how it flies, fights and takes hits. The kind number is the index in the portal's
// robot names and in the career spawner's counts; kind 3 is the boss, of which only one is ever
// in the game at a time.
#pragma once

#include <string>
#include <vector>

#include "content/MeshKit.h"
#include "platform/math/Color.h"

namespace zentara {

struct RobotFlight {
    float flyspeed = 10;
    float turnSpeed = 1;
    float attackDist = 100;
    float farDist = 150;
    float endSpeedRatio = 70;
    float waitTime = 1.5f;
    float hideTime = 2;
    bool waitAtFarEnd = false;
    bool canHide = false;
};

struct RobotKind {
    std::string name;               ///< template and pool name
    std::vector<MeshPart> body;     ///< merged into the one mesh that hides when the robot warps
    std::vector<MeshPart> head;     ///< a part that turns to face the player (none when empty)
    platform::Vector3 headOffset{};
    platform::Vector3 muzzle{};     ///< where the arc starts, in the robot's own space
    float colliderRadius = 4;
    platform::Color color;
    platform::Color glow;           ///< emission
    platform::Color arcColor;
    RobotFlight flight;
    float maxHealth = 1;
    int scorePoints = 1;
    float damageAmount = 5;
};

/// Kinds 0..6 in kind order.
const std::vector<RobotKind>& RobotKinds();
/// The pool names in kind order (the portal's robot list).
std::vector<std::string> RobotNames();
/// The career level from which each kind joins the portals' waves (ascending).
const std::vector<int>& RoboSpawnAt();

}  // namespace zentara
