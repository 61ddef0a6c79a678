// BoxCollider: a box around the collider's centre, turned with the object and sized by its scale.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};  // in the object's own space

protected:
    detail::WorldShape ComputeWorldShape() const override;
    detail::ShapeSettings settings() const override { return {center, size, 0}; }
};

}  // namespace platform
