// Ray casts: the collision world finds the colliders whose boxes the ray crosses, then each shape
// is intersected exactly (ShapeQueries), so distances and normals carry no Bullet margins.
#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/scene/GameObject.h"

namespace platform {

GameObject* RaycastHit::gameObject() const {
    // A hit may outlive its collider, so the reference is looked up at each call and a null one
    // gives nullptr.
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

namespace {

// An unbounded ray still needs an end point for the broadphase; nothing in a scene is this far.
constexpr float kFarthestRay = 1e6f;

struct Candidate {
    Collider* collider;
    detail::RayShapeHit hit;
};

// Equal distances fall back to instance ids, so the nearest hit and the sorted list do not depend
// on the order in which the world visits colliders.
bool NearerThan(const Candidate& a, const Candidate& b) {
    if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
}

bool OnMask(int layerMask, int layer) {
    // The range check comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. Mask 5 (binary 101) accepts layers 0 and 2 only.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

// Gathers what the ray hits: the nearest only, or everything when `all` is given.
class RayCollector : public detail::BodyVisitor {
public:
    RayCollector(Vector3 origin, Vector3 direction, float reach, int layerMask, std::vector<Candidate>* all)
        : origin_(origin), direction_(direction), reach_(reach), layerMask_(layerMask), all_(all) {}

    void Visit(detail::ColliderBody& body) override {
        const GameObject& object = body.owner->gameObject();
        if (!OnMask(layerMask_, object.layer) || object.destroying()) return;
        // `placed` matches the transform because Collect synced the world before the visits began.
        const detail::RayShapeHit hit = detail::IntersectRay(body.placed, origin_, direction_);
        // Besides misses, this drops OriginInside, which is why a ray never hits a collider it
        // starts in. Distance is tested again since a box crossed within reach may hold a shape
        // that is entered beyond it.
        if (hit.kind != detail::RayShapeHit::Hit || hit.distance > reach_) return;
        const Candidate candidate{body.owner, hit};
        if (all_) all_->push_back(candidate);
        else if (!nearest_.collider || NearerThan(candidate, nearest_)) nearest_ = candidate;
    }

    const Candidate& nearest() const { return nearest_; }

private:
    Vector3 origin_, direction_;
    float reach_;
    int layerMask_;
    std::vector<Candidate>* all_;
    // The collider stays null until something is hit, and also whenever `all_` is set; Raycast
    // reads null as no hit.
    Candidate nearest_{nullptr, {}};
};

RaycastHit ToHit(const Candidate& c, Vector3 origin, Vector3 direction) {
    RaycastHit hit;
    hit.collider = c.collider;
    hit.transform = &c.collider->transform();
    hit.distance = c.hit.distance;
    // `direction` must be the same unit vector the shapes were tested with, or the distance would
    // not lead to the surface.
    hit.point = origin + direction * c.hit.distance;
    hit.normal = c.hit.normal;
    return hit;
}

// The unit direction and the reach of a ray, or false when it can hit nothing.
bool PrepareRay(Vector3 direction, float maxDistance, Vector3& unit, float& reach) {
    unit = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    // Zero is allowed.
    if (unit == Vector3::zero() || !(maxDistance >= 0)) return false;
    reach = std::min(maxDistance, kFarthestRay);
    return true;
}

void Collect(RayCollector& collector, Vector3 origin, Vector3 unit, float reach) {
    auto& world = detail::CollisionWorld::Get();
    // Must come before the query: otherwise colliders moved since the last sync would be tested at
    // their old places.
    world.SyncTransforms();
    world.ForEachOnRay(origin, unit, reach, collector);
}

}  // namespace

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    Vector3 unit;
    float reach;
    if (!PrepareRay(direction, maxDistance, unit, reach)) return false;
    RayCollector collector(origin, unit, reach, layerMask, nullptr);
    Collect(collector, origin, unit, reach);
    // Returns before `hit` is written, keeping the caller's value on a miss.
    if (!collector.nearest().collider) return false;
    hit = ToHit(collector.nearest(), origin, unit);
    return true;
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Vector3 unit;
    float reach;
    if (!PrepareRay(direction, maxDistance, unit, reach)) return hits;
    std::vector<Candidate> found;
    RayCollector collector(origin, unit, reach, layerMask, &found);
    Collect(collector, origin, unit, reach);
    // The collector stores hits in visiting order, so nearest first is established here.
    std::sort(found.begin(), found.end(), NearerThan);
    hits.reserve(found.size());
    for (const Candidate& c : found) hits.push_back(ToHit(c, origin, unit));
    return hits;
}

void SyncTransforms() { detail::CollisionWorld::Get().SyncTransforms(); }

std::size_t colliderCount() { return detail::CollisionWorld::Get().count(); }

}  // namespace Physics
}  // namespace platform
