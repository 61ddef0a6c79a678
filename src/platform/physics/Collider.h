// Collider: the base of the shapes that ray casts hit and that report trigger contacts.
// A collider takes part while it is enabled and its object is active in the hierarchy; it
// follows the object's transform (position, rotation, scale). Nothing moves by physics.
// Between two physics steps a collider that travelled further than half its own thickness has
// its path swept, so a fast bullet cannot skip a thin wall. A new collider's path begins where
// it stood when the frame's physics began (a collider added and then placed does not sweep the
// placing), one re-enabled later begins where it was enabled.
#pragma once

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Component.h"

namespace platform {

namespace detail {
struct ColliderBody;
class CollisionWorld;
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports OnTriggerEnter to both objects when another collider starts to overlap it.
    bool isTrigger = false;
    /// The shape's centre in the object's own space (scaled with the object).
    Vector3 center{};

    /// The world-space box around the shape as the transform stands now.
    Bounds bounds() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();  // out of line, like the destructor: the body's type is private to physics
    virtual detail::WorldShape ComputeWorldShape() const = 0;
    virtual detail::ShapeSettings settings() const = 0;

private:
    friend class detail::CollisionWorld;
    std::unique_ptr<detail::ColliderBody> body_;  // made on first enable, kept while the collider lives
};

}  // namespace platform
