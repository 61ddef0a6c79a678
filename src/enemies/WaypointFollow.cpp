/*
 * Moves the drone forward, turns it toward randomiseNextPt and advances the route once that point
 * is near, in this order every frame. OnEnable draws new speeds and restarts the route at
 * firstPoint, so a reused drone does not carry on from its old waypoint.
 */
#include "enemies/WaypointFollow.h"

#include "enemies/RoboAttack.h"
#include "enemies/WaypointSteering.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"

using namespace platform;

void WaypointFollow::OnEnable() {
    speed = Random::Range(minSpeed, maxSpeed);
    turnSpeed = Random::Range(minTurnSpeed, maxTurnSpeed);
    currentWaypoint = firstPoint;
    StartRoutine(SetFirstPoint());
}

// The route arrives after activation; until then the drone steers at its old aim point.
Routine WaypointFollow::SetFirstPoint() {
    co_await WaitSeconds(0.1);
    if (!wayPoints.empty()) randomiseNextPt = wayPoints.at(static_cast<std::size_t>(currentWaypoint))->position();
}

void WaypointFollow::Update() {
    const Flight flight = FlyAhead(transform(), speed * Time::deltaTime);
    SteerToward(transform(), flight, randomiseNextPt, turnSpeed);
    NextWaypoint(flight.position);
}

void WaypointFollow::NextWaypoint(Vector3 position) {
    distToNext = randomiseNextPt - position;
    // The distance is to the randomised aim point, not to the waypoint itself. An empty route
    // stops here, before the index is used.
    if (distToNext.magnitude() >= kWaypointReach || wayPoints.empty()) return;
    const int count = static_cast<int>(wayPoints.size());
    // With four waypoints, reaching waypoint 3 makes the index 4, which wraps to 0 without an
    // attack; reaching 0 then makes it 1 and fires the arc.
    if (++currentWaypoint == count) currentWaypoint = 0;
    else if (currentWaypoint == 1) Ref<RoboAttack>(GetComponent<RoboAttack>())->Attack();  // just passed waypoint 0
    nextWaypoint = wayPoints.at(static_cast<std::size_t>(currentWaypoint));
    // A new offset is drawn each time, so laps over the same route differ.
    randomiseNextPt = RandomisedAround(nextWaypoint->position(), randomiseDist);
}
