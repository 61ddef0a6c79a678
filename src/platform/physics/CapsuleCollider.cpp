/*
 * Builds the capsule's world shape, scaling length and radius by different axes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"

namespace platform {

detail::WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const float scale[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const int axis = std::clamp(direction, 0, 2);
    // The remainder picks the two other axes: for axis 1 these are 2 and 0.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);

    detail::WorldShape shape;
    shape.kind = detail::ShapeKind::Capsule;
    shape.center = center == Vector3::zero() ? t.position() : t.TransformPoint(center);
    shape.rotation = t.rotation();
    shape.axis = axis;
    shape.radius = std::fabs(radius) * across;
    // Only the cylinder part: height 2 and radius 0.5 at scale 1 leave 0.5.
    shape.halfHeight = std::max(std::fabs(height) * scale[axis] * 0.5f - shape.radius, 0.0f);
    return shape;
}

}  // namespace platform
