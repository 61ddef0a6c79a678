// Rotator: spins an object about an axis of its own at a fixed angle per physics step.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

class Rotator : public platform::Component {
public:
    platform::Vector3 RotationXYZ{};  ///< the spin axis in the object's frame; (0, 0, 0) turns nothing
    float Speed = 0.5f;               ///< degrees per physics step (25 degrees a second at 50 steps)

    void FixedUpdate() override;
};
