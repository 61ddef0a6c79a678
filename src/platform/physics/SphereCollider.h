// SphereCollider: a ball around the collider's centre. Its radius scales with the largest
// of the object's three scale factors.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    detail::WorldShape ComputeWorldShape() const override;
    detail::ShapeSettings settings() const override { return {center, {radius, 0, 0}, 0}; }
};

}  // namespace platform
