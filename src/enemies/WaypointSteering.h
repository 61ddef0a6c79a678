// The steering that drones and snakes share: the mover always flies along its nose and turns
// smoothly toward an aim point, a randomised point near the waypoint it is heading for. A
// waypoint counts as reached within 50 units of its aim point.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Transform.h"

inline constexpr float kWaypointReach = 50;

/// Where a mover stands after its move this frame, in the world.
struct Flight {
    platform::Vector3 position;
    platform::Quaternion heading;
};

/// Moves `mover` `distance` along its nose.
Flight FlyAhead(platform::Transform& mover, float distance);
/// Turns the mover toward `aim` by the fraction frame time × turnSpeed of the remaining turn.
void SteerToward(platform::Transform& mover, const Flight& flight, platform::Vector3 aim, float turnSpeed);
/// A point within `offset` of `p` on each axis (drawn x, y, z).
platform::Vector3 RandomisedAround(platform::Vector3 p, float offset);
