/*
 * Builds the collider's world-space ball from its transform, offset and radius.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"

namespace platform {

detail::WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    detail::WorldShape shape;
    shape.kind = detail::ShapeKind::Sphere;
    shape.center = center == Vector3::zero() ? t.position() : t.TransformPoint(center);
    shape.rotation = t.rotation();
    // Absolute values keep mirrored scales positive: radius 0.5 at scale (1, -3, 2) gives 1.5.
    shape.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return shape;
}

}  // namespace platform
