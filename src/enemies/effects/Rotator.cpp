/*
 * Turns the object by Speed about the normalised axis, so the length of RotationXYZ has no effect.
 */
#include "enemies/effects/Rotator.h"

#include "platform/scene/Transform.h"

using namespace platform;

void Rotator::FixedUpdate() {
    if (RotationXYZ.sqrMagnitude() == 0) return;  // no axis, no turn
    transform().Rotate(RotationXYZ.normalized(), Speed, Space::Self);
}
