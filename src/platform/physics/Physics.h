// Physics queries and the physics step: ray casts against the colliders, and trigger contacts.
//
// Ray casts hit the nearest enabled collider of an active object, trigger colliders included.
// The "Ignore Raycast" layer is left out unless the mask names it, and a collider that contains
// the ray's origin is never hit (a camera inside the player's collider sees out).
//
// Each physics step (after FixedUpdate) brings the colliders up to date with their transforms and
// reports, once per overlap, OnTriggerEnter to every enabled component of both objects when two
// colliders start to overlap and at least one is a trigger. New contacts of a step are delivered
// in creation order of the colliders (the older first, then the younger is told). A contact is
// dropped when, before it comes, either collider was disabled or its object deactivated or marked
// for destruction earlier in the same step. Disabling a collider ends its overlaps, so one that
// is enabled again inside another reports a new enter.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"

namespace platform {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Transform> transform;  // of the object the collider is on
    Vector3 point;             // where the ray entered the collider, world space
    Vector3 normal;            // the collider's outward surface normal there
    float distance = 0;        // from the ray's origin to `point`

    /// The object the collider is on; nullptr once it is destroyed.
    GameObject* gameObject() const;
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// The nearest collider on the ray within maxDistance, filled into `hit`; false (and `hit` left
/// alone) when there is none. The direction need not be unit length; a zero one hits nothing.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = LayerMask::kDefaultRaycastLayers);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
             int layerMask = LayerMask::kDefaultRaycastLayers);
/// Every collider on the ray within maxDistance, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                   int layerMask = LayerMask::kDefaultRaycastLayers);

/// Moves the colliders to where their transforms stand. Ray casts and steps do it themselves.
void SyncTransforms();
/// One physics step: sync, overlaps and swept paths, then the new contacts. Run by the main loop.
void Step();
/// Colliders taking part now (enabled, on active objects).
std::size_t colliderCount();
/// Forgets every overlap (after the scene has been cleared).
void ResetForTests();

}  // namespace Physics
}  // namespace platform
