/*
 * Builds the box's world shape from its own-space size and centre, folding the object's scale into
 * the half-extents.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace platform {

detail::WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    detail::WorldShape shape;
    shape.kind = detail::ShapeKind::Box;
    shape.center = center == Vector3::zero() ? t.position() : t.TransformPoint(center);
    shape.rotation = t.rotation();
    // Absolute values keep mirrored objects valid: size 2 at scale -3 gives half-extent 3.
    shape.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    return shape;
}

}  // namespace platform
