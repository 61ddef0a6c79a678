/*
 * Turns the object from accelerometer readings. Start notes whether there is a sensor, enabling
 * clears the rotation of the object and its parent, and each physics step outside the dead bands
 * adds to the current rotation.
 */
#include "xr/AccControl.h"

#include "platform/input/Input.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using namespace platform;

namespace Quorin::XR {

void AccControl::Start() { supportsAccelerometer = SystemInfo::supportsAccelerometer; }

void AccControl::OnEnable() {
    transform().SetRotation(Quaternion::identity());
    if (Transform* parent = transform().parent()) parent->SetRotation(Quaternion::identity());
}

void AccControl::FixedUpdate() {
    if (!supportsAccelerometer) return;
    const Vector3 a = Input::acceleration();
    if (!(a.x > 0.1f || a.x < -0.1f || a.z > 0.25f || a.z < -0.25f)) return;
    // Both turns take the full readings, also the one inside its own band.
    transform().Rotate(Vector3::up(), a.x * 200 * Time::deltaTime, Space::World);
    // The factor is degrees per second at a reading of 1: with a.z at 0.4 the pitch changes by -30
    // degrees per second.
    transform().Rotate(Vector3::right(), a.z * -75 * Time::deltaTime, Space::Self);
}

}  // namespace Quorin::XR
