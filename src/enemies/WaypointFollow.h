// WaypointFollow: the drone. It flies a route of waypoints for ever, always forward, steering
// toward a randomised point near the next waypoint, and zaps the player with an arc (its
// RoboAttack) each time it reaches the route's first waypoint. Its health is a TerraceRoboHealth.
#pragma once

#include "gameplay/TerraceEnemy.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

/// wayPoints (the route, set by the spawner) comes with TerraceRoute.
class WaypointFollow : public platform::Component, public TerraceRoute {
public:
    int firstPoint = 0;                ///< the waypoint aimed at first
    float minSpeed = 80, maxSpeed = 120;
    float speed = 0;                   ///< units per second, drawn on activation
    float randomiseDist = 50;          ///< largest offset of an aim point from its waypoint, per axis
    float minTurnSpeed = 1, maxTurnSpeed = 4;
    float turnSpeed = 0;               ///< drawn on activation
    platform::Vector3 randomiseNextPt{};  ///< the current aim point (world)

    void OnEnable() override;
    void Update() override;

    /// Private state, readable by tests and tools.
    int currentWaypointIndex() const { return currentWaypoint; }

private:
    platform::Routine SetFirstPoint();
    void NextWaypoint(platform::Vector3 position);

    platform::Vector3 distToNext{};
    platform::Ref<platform::Transform> nextWaypoint;
    int currentWaypoint = 0;
};
