#include "enemies/WaypointSteering.h"

#include "platform/math/Random.h"
#include "platform/time/Time.h"

using namespace platform;

void SteerToward(Transform& mover, Vector3 aim, float turnSpeed) {
    const Quaternion look = Quaternion::LookRotation(aim - mover.position());
    mover.SetRotation(Quaternion::Slerp(mover.rotation(), look, Time::deltaTime * turnSpeed));
}

Vector3 RandomisedAround(Vector3 p, float offset) {
    const float x = Random::Range(p.x - offset, p.x + offset);
    const float y = Random::Range(p.y - offset, p.y + offset);
    const float z = Random::Range(p.z - offset, p.z + offset);
    return {x, y, z};
}
