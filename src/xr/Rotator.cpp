/*
 * Adds a fixed local turn each frame, skipped while time scale is zero.
 */
#include "xr/Rotator.h"

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Quorin::XR {

void Rotator::Update() {
    if (platform::Time::timeScale == 0) return;
    transform().Rotate({x, y, z}, platform::Space::Self);
}

}  // namespace Quorin::XR
