#include "platform/physics/Collider.h"

#include "platform/physics/ColliderBody.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/ShapeQueries.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() { detail::CollisionWorld::Get().Remove(*this); }

Bounds Collider::bounds() const { return detail::BoundsOf(ComputeWorldShape()); }

void Collider::OnEnable() { detail::CollisionWorld::Get().Add(*this); }

// Start comes at the beginning of the physics of the first frame the collider lives through:
// placing done after adding it (test set-ups, hand-built objects) is not travel.
void Collider::Start() { detail::CollisionWorld::RestartSweep(*this); }

void Collider::OnDisable() { detail::CollisionWorld::Get().Remove(*this); }

void Collider::OnDestroy() { detail::CollisionWorld::Get().Remove(*this); }

}  // namespace platform
