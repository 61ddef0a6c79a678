// A collider's shape as it stands in the world: the object's transform and scale folded in.
// Shared by the collider types (which compute it) and the collision code (which uses it).
#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform::detail {

enum class ShapeKind : std::uint8_t { Sphere, Box, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center;          // world position of the collider's centre
    Quaternion rotation;     // world rotation of the collider's object
    Vector3 halfExtents;     // box: half its world size along its own axes
    float radius = 0;        // sphere and capsule
    float halfHeight = 0;    // capsule: half the distance between the centres of its two caps
    int axis = 1;            // capsule: its long axis in the object's own axes, 0 x, 1 y, 2 z

    /// Same size and form, wherever it stands.
    bool SameForm(const WorldShape& o) const {
        return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius && halfHeight == o.halfHeight &&
               axis == o.axis;
    }
    bool SamePlacement(const WorldShape& o) const {
        return center == o.center && rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
               rotation.z == o.rotation.z && rotation.w == o.rotation.w;
    }
};

/// A collider's own settings, besides its transform, that its world shape is made from (the
/// centre, then the sizes of its kind): while these and the transforms stand still, so does it.
struct ShapeSettings {
    Vector3 center;
    Vector3 size;   // box: its size; sphere: (radius, 0, 0); capsule: (radius, height, 0)
    int axis = 0;   // capsule: its direction

    bool operator==(const ShapeSettings&) const = default;
};

}  // namespace platform::detail
