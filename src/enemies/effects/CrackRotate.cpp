/*
 * Sets a new roll on each activation, replacing the local rotation the object had.
 */
#include "enemies/effects/CrackRotate.h"

#include "platform/math/Random.h"

using namespace platform;

void CrackRotate::OnEnable() {
    transform().SetLocalRotation(Quaternion::Euler(0, 0, static_cast<float>(Random::Range(0, 360))));
}
