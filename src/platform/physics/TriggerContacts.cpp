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

// Every reportable collider that the swept shape touches on its way.
struct SweepProbe : btCollisionWorld::ConvexResultCallback {
    SweepProbe(const ColliderBody& self, std::vector<Contact>& out) : self_(self), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &self_.object && Reportable(self_, BodyOf(*object));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        out_.push_back(MakeContact(self_, BodyOf(*result.m_hitCollisionObject)));
        return m_closestHitFraction;  // stays 1: every collider on the way counts, not the first only
    }

private:
    const ColliderBody& self_;
    std::vector<Contact>& out_;
};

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
        world.bullet().computeOverlappingPairs();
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
    void CollectOverlaps(CollisionWorld& world) {
        btBroadphasePairArray& pairs = world.bullet().getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
            const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
            // The broadphase drops pairs that drifted apart lazily; their boxes tell at once.
            if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) continue;
            auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
            if (!Reportable(BodyOf(*a), BodyOf(*b))) continue;
            OverlapProbe probe;
            world.bullet().contactPairTest(a, b, probe);
            if (probe.touching) current_.push_back(MakeContact(BodyOf(*a), BodyOf(*b)));
        }
    }

    void CollectSweeps(CollisionWorld& world) {
        for (ColliderBody* body : world.slots()) {
            if (!body) continue;
            const detail::WorldShape& now = body->placed;
            const float travel = (now.center - body->sweepFromCenter).magnitude();
            if (travel > detail::ThinnestHalfSize(now)) {
                SweepProbe probe(*body, current_);
                world.bullet().convexSweepTest(body->shape.get(), detail::ToBullet(body->sweepFromCenter, body->sweepFromRotation),
                                               detail::ToBullet(now.center, now.rotation), probe);
            }
            body->sweepFromCenter = now.center;
            body->sweepFromRotation = now.rotation;
        }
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
};

}  // namespace

namespace Physics {

void Step() { TriggerContacts::Get().Step(); }

void ResetForTests() { TriggerContacts::Get().Reset(); }

}  // namespace Physics
}  // namespace platform
