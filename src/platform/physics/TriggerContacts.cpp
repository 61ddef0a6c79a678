// The physics step: overlaps of the colliders at their new places, plus the paths that fast small
// colliders swept since the previous step, compared with the overlaps of that step; the new ones
// are delivered as OnTriggerEnter. No allocation once the contact lists have grown.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

using detail::BodyOf;
using detail::ColliderBody;
using detail::CollisionWorld;
using detail::FromBullet;

// One overlap of two colliders during one stay of each in the world (a re-enabled collider has a
// new serial, so its overlaps are new).
struct Contact {
    std::int64_t idA, idB;  // instance ids, the older collider first: the order of delivery
    std::uint64_t serialA, serialB;
    int slotA, slotB;

    auto key() const { return std::tie(idA, idB, serialA, serialB); }
    friend bool operator<(const Contact& l, const Contact& r) { return l.key() < r.key(); }
    friend bool operator==(const Contact& l, const Contact& r) { return l.key() == r.key(); }
};

Contact MakeContact(const ColliderBody& x, const ColliderBody& y) {
    const ColliderBody* a = &x;
    const ColliderBody* b = &y;
    if (b->owner->GetInstanceID() < a->owner->GetInstanceID()) std::swap(a, b);
    return {a->owner->GetInstanceID(), b->owner->GetInstanceID(), a->serial, b->serial, a->slot, b->slot};
}

// Whether an overlap of the two would be reported at all.
bool Reportable(const ColliderBody& a, const ColliderBody& b) {
    return (a.owner->isTrigger || b.owner->isTrigger) && !a.owner->gameObject().destroying() &&
           !b.owner->gameObject().destroying();
}

struct OverlapProbe : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < 0) touching = true;
        return 0;
    }
};

bool Touching(CollisionWorld& world, ColliderBody& a, ColliderBody& b) {
    using detail::ShapeKind;
    if (a.placed.kind == ShapeKind::Sphere && b.placed.kind == ShapeKind::Sphere) {
        const float reach = a.placed.radius + b.placed.radius;
        return (a.placed.center - b.placed.center).sqrMagnitude() < reach * reach;
    }
    OverlapProbe probe;
    world.bullet().contactPairTest(&a.object, &b.object, probe);
    return probe.touching;
}

// The colliders whose boxes meet a trigger's box, tested exactly.
class NeighbourProbe : public detail::BodyVisitor {
public:
    NeighbourProbe(CollisionWorld& world, ColliderBody& trigger, std::vector<Contact>& out)
        : world_(world), trigger_(trigger), out_(out) {}

    void Visit(ColliderBody& other) override {
        if (&other == &trigger_ || (other.owner->isTrigger && other.serial < trigger_.serial)) return;
        if (other.owner->gameObject().destroying()) return;
        if (Touching(world_, trigger_, other)) out_.push_back(MakeContact(trigger_, other));
    }

private:
    CollisionWorld& world_;
    ColliderBody& trigger_;
    std::vector<Contact>& out_;
};

// Every reportable collider that a collider's shape meets on its way from one place to another.
class SweepProbe : public btCollisionWorld::ConvexResultCallback, public detail::BodyVisitor {
public:
    SweepProbe(ColliderBody& self, const btTransform& from, const btTransform& to, std::vector<Contact>& out)
        : self_(self), from_(from), to_(to), out_(out) {}

    void Visit(ColliderBody& other) override {
        if (&other == &self_ || !Reportable(self_, other)) return;
        if (self_.placed.kind == detail::ShapeKind::Sphere && other.placed.kind == detail::ShapeKind::Sphere) {
            // A ball's path meets a ball when the path comes closer to its centre than both radii.
            const Vector3 start = FromBullet(from_.getOrigin()), path = FromBullet(to_.getOrigin()) - start;
            const float along = std::clamp(Vector3::Dot(other.placed.center - start, path) / path.sqrMagnitude(), 0.0f, 1.0f);
            const float reach = self_.placed.radius + other.placed.radius;
            if ((start + path * along - other.placed.center).sqrMagnitude() < reach * reach) out_.push_back(MakeContact(self_, other));
            return;
        }
        btCollisionWorld::objectQuerySingle(self_.shape.get(), from_, to_, &other.object, other.shape.get(),
                                            other.object.getWorldTransform(), *this, 0);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        out_.push_back(MakeContact(self_, BodyOf(*result.m_hitCollisionObject)));
        return m_closestHitFraction;  // stays 1: every collider on the way counts, not the first only
    }

private:
    ColliderBody& self_;
    const btTransform& from_;
    const btTransform& to_;
    std::vector<Contact>& out_;
};

// How far any point of the shape lies from its centre, whichever way it is turned.
float ReachOf(const detail::WorldShape& s) {
    switch (s.kind) {
        case detail::ShapeKind::Sphere: return s.radius;
        case detail::ShapeKind::Box: return s.halfExtents.magnitude();
        case detail::ShapeKind::Capsule: return s.halfHeight + s.radius;
    }
    return 0;
}

void Tell(GameObject& object, Collider& other) {
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (object.destroying() || !component.isActiveAndEnabled()) continue;
        component.OnTriggerEnter(other);
    }
}

class TriggerContacts {
public:
    static TriggerContacts& Get() {
        static TriggerContacts contacts;
        return contacts;
    }

    void Step() {
        CollisionWorld& world = CollisionWorld::Get();
        world.SyncTransforms();
        current_.clear();
        CollectOverlaps(world);
        CollectSweeps(world);
        std::sort(current_.begin(), current_.end());
        current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
        fresh_.clear();
        std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(), std::back_inserter(fresh_));
        previous_.swap(current_);
        Deliver(world);
    }

    void Reset() {
        previous_.clear();
        current_.clear();
        fresh_.clear();
    }

private:
    // Only pairs with a trigger can report, so only the triggers look around them; of two
    // triggers the one that entered the world first does the looking.
    void CollectOverlaps(CollisionWorld& world) {
        triggers_ = 0;
        for (ColliderBody* body : world.slots()) {
            if (!body || !body->owner->isTrigger) continue;
            ++triggers_;
            if (body->owner->gameObject().destroying()) continue;
            NeighbourProbe probe(world, *body, current_);
            world.ForEachInBox(body->boxMin, body->boxMax, probe);
        }
    }

    void CollectSweeps(CollisionWorld& world) {
        for (ColliderBody* body : world.slots()) {
            if (!body) continue;
            const detail::WorldShape& now = body->placed;
            const float travel = (now.center - body->sweepFromCenter).magnitude();
            // A solid collider's path can only meet triggers; without any there is nothing to sweep.
            const bool mayReport = body->owner->isTrigger || triggers_ > 0;
            if (mayReport && travel > detail::ThinnestHalfSize(now) && !body->owner->gameObject().destroying()) Sweep(world, *body);
            body->sweepFromCenter = now.center;
            body->sweepFromRotation = now.rotation;
            world.SettleIfSlow(*body, travel);
        }
    }

    void Sweep(CollisionWorld& world, ColliderBody& body) {
        const detail::WorldShape& now = body.placed;
        const btTransform from = detail::ToBullet(body.sweepFromCenter, body.sweepFromRotation);
        const btTransform to = detail::ToBullet(now.center, now.rotation);
        const float reach = ReachOf(now);
        const Vector3 pad(reach, reach, reach);
        const Vector3 lo{std::min(now.center.x, body.sweepFromCenter.x), std::min(now.center.y, body.sweepFromCenter.y),
                         std::min(now.center.z, body.sweepFromCenter.z)};
        const Vector3 hi{std::max(now.center.x, body.sweepFromCenter.x), std::max(now.center.y, body.sweepFromCenter.y),
                         std::max(now.center.z, body.sweepFromCenter.z)};
        SweepProbe probe(body, from, to, current_);
        world.ForEachInBox(lo - pad, hi + pad, probe);
    }

    // Checked again per contact: an earlier contact's handler may have disabled, deactivated or
    // destroyed either side, and then this one is not delivered.
    void Deliver(CollisionWorld& world) {
        for (const Contact& contact : fresh_) {
            ColliderBody* a = world.Find(contact.slotA, contact.serialA);
            ColliderBody* b = world.Find(contact.slotB, contact.serialB);
            if (!a || !b || !Reportable(*a, *b)) continue;
            Collider& first = *a->owner;
            Collider& second = *b->owner;
            Tell(first.gameObject(), second);
            Tell(second.gameObject(), first);
        }
    }

    std::vector<Contact> previous_, current_, fresh_;
    int triggers_ = 0;  // in the world at this step
};

}  // namespace

namespace Physics {

void Step() { TriggerContacts::Get().Step(); }

void ResetForTests() { TriggerContacts::Get().Reset(); }

}  // namespace Physics
}  // namespace platform
