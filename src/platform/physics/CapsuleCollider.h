// CapsuleCollider: a cylinder with half-ball ends along one of the object's own axes.
// `height` runs from the tip of one end to the tip of the other; a height below twice the
// radius leaves a ball. The radius scales with the larger of the two other axes' scales.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    static constexpr int kAxisX = 0, kAxisY = 1, kAxisZ = 2;

    float radius = 0.5f;
    float height = 2.0f;
    int direction = kAxisY;  // the long axis, in the object's own axes

protected:
    detail::WorldShape ComputeWorldShape() const override;
    detail::ShapeSettings settings() const override { return {center, {radius, height, 0}, direction}; }
};

}  // namespace platform
