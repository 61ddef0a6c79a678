// Exact geometry on world shapes: ray intersection and bounding boxes. Internal to physics.
#pragma once

#include "platform/physics/Bounds.h"
#include "platform/physics/WorldShape.h"

namespace platform::detail {

struct RayShapeHit {
    enum Kind { Miss, Hit, OriginInside } kind = Miss;
    float distance = 0;  // along the unit direction, to the entry point
    Vector3 normal;      // outward surface normal at the entry point
};

/// `direction` must be a unit vector. A ray that starts inside the shape reports OriginInside.
RayShapeHit IntersectRay(const WorldShape& shape, Vector3 origin, Vector3 direction);
Bounds BoundsOf(const WorldShape& shape);
/// The shape's smallest half-size: how far it may move in one step before a sweep is needed.
float ThinnestHalfSize(const WorldShape& shape);

}  // namespace platform::detail
