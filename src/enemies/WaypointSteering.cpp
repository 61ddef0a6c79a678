#include "enemies/WaypointSteering.h"

#include "platform/math/Random.h"
#include "platform/time/Time.h"

using namespace platform;

// The world placement is worked out once a frame and handed on: dozens of drones fly at a time.
Flight FlyAhead(Transform& mover, float distance) {
    const Quaternion heading = mover.rotation();
    const Vector3 position = mover.position() + heading * Vector3::forward() * distance;
    mover.SetPosition(position);
    return {position, heading};
}

void SteerToward(Transform& mover, const Flight& flight, Vector3 aim, float turnSpeed) {
    const Quaternion look = Quaternion::LookRotation(aim - flight.position);
    mover.SetRotation(Quaternion::Slerp(flight.heading, look, Time::deltaTime * turnSpeed));
}

Vector3 RandomisedAround(Vector3 p, float offset) {
    const float x = Random::Range(p.x - offset, p.x + offset);
    const float y = Random::Range(p.y - offset, p.y + offset);
    const float z = Random::Range(p.z - offset, p.z + offset);
    return {x, y, z};
}
