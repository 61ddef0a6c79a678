/*
 * Mirrors enabled colliders into Bullet and finds those whose boxes meet a box or a ray. Add
 * computes a world shape, hands it to Bullet and gives the body a slot and a serial.
 * SyncTransforms later refreshes what changed, and a body whose box leaves its room in the tree
 * joins the loose list until SettleIfSlow returns it. A query asks the tree first and the loose
 * list second, and the tree probes skip loose bodies so that none is visited twice. Queries do not
 * sync, so SyncTransforms has to run first for them to see recent moves.
 */
#include "platform/physics/CollisionWorld.h"

#include <algorithm>
#include <utility>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/scene/Transform.h"

namespace platform::detail {
namespace {

// Bullet dislikes shapes of no size; anything thinner than this is treated as this thin.
constexpr btScalar kThinnest = btScalar(1e-4);
// Bullet rounds box corners by the margin; keep it small against the box so thin boxes stay boxes.
constexpr btScalar kBoxMargin = btScalar(0.04);

std::unique_ptr<btConvexShape> MakeShape(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(std::max(btScalar(s.radius), kThinnest));
        case ShapeKind::Box: {
            btVector3 half(std::max(btScalar(s.halfExtents.x), kThinnest), std::max(btScalar(s.halfExtents.y), kThinnest),
                           std::max(btScalar(s.halfExtents.z), kThinnest));
            auto box = std::make_unique<btBoxShape>(half);
            // A quarter of the thinnest half-size caps the margin: a wall with a half-thickness of
            // 0.1 gets 0.025, while from 0.16 upwards the full 0.04 applies.
            box->setMargin(std::min(kBoxMargin, half[half.minAxis()] * btScalar(0.25)));
            return box;
        }
        case ShapeKind::Capsule: {
            // Bullet's capsule length is the distance between the centres of the two end balls, so
            // the radius is not part of it.
            const btScalar radius = std::max(btScalar(s.radius), kThinnest), length = btScalar(2 * s.halfHeight);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
            return std::make_unique<btCapsuleShape>(radius, length);
        }
    }
    return nullptr;
}

btVector3 ToBullet(Vector3 v) { return btVector3(v.x, v.y, v.z); }

// Boxes that share just a face, edge or corner count as meeting, so the exact test afterwards
// decides on touching shapes.
bool BoxesMeet(Vector3 aMin, Vector3 aMax, Vector3 bMin, Vector3 bMax) {
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
           bMin.z <= aMax.z;
}

bool BoxContains(Vector3 outerMin, Vector3 outerMax, Vector3 innerMin, Vector3 innerMax) {
    return outerMin.x <= innerMin.x && outerMin.y <= innerMin.y && outerMin.z <= innerMin.z && innerMax.x <= outerMax.x &&
           innerMax.y <= outerMax.y && innerMax.z <= outerMax.z;
}

// Room around a collider in the tree: a fifth of its size, plus eight steps of its latest travel.
float RoomFor(const ColliderBody& body, float travel) {
    Vector3 e = (body.boxMax - body.boxMin) * 0.5f;
    // For a unit cube at rest this gives 0.05 + 0.2 * 0.5 = 0.15 on each side; a travel of 0.01
    // per step adds 0.08.
    return 0.05f + 0.2f * std::max({e.x, e.y, e.z}) + 8 * travel;
}

// Has to follow each change of `placed`, because the queries and the room check read these boxes
// and not the shape.
void UpdateBox(ColliderBody& body) {
    const Bounds b = BoundsOf(body.placed);
    body.boxMin = b.min();
    body.boxMax = b.max();
}

struct RayBox {
    Vector3 origin, inverse;
    float reach;

    RayBox(Vector3 o, Vector3 d, float r) : origin(o), reach(r) {
        // A large finite number stands in for 1/0: an origin exactly on a box face then gives 0 *
        // large = 0, where infinity would give NaN and spoil the comparisons.
        auto inv = [](float v) { return v == 0 ? BT_LARGE_FLOAT : 1 / v; };
        inverse = {inv(d.x), inv(d.y), inv(d.z)};
    }
    // Narrows the stretch of the ray that lies inside the box, one axis at a time, and misses once
    // the stretch is empty. From x = 0 along +x, a box from x = 2 to 3 leaves 2 to 3. Starting at
    // 0 drops boxes behind the origin and keeps a box that contains it.
    bool Crosses(Vector3 min, Vector3 max) const {
        float enter = 0, exit = reach;
        const float o[3] = {origin.x, origin.y, origin.z}, inv[3] = {inverse.x, inverse.y, inverse.z};
        const float lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
        for (int i = 0; i < 3; ++i) {
            float t0 = (lo[i] - o[i]) * inv[i], t1 = (hi[i] - o[i]) * inv[i];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
            if (enter > exit) return false;
        }
        return true;
    }
};

class TreeBoxProbe : public btBroadphaseAabbCallback {
public:
    TreeBoxProbe(Vector3 min, Vector3 max, BodyVisitor& visitor) : min_(min), max_(max), visitor_(visitor) {}
    bool process(const btBroadphaseProxy* proxy) override {
        ColliderBody& body = BodyOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // The tree stores the roomy box, so a hit there is only a candidate and the tight box is
        // tested again. A loose body's tree box is out of date; the query finds that body through
        // the loose list.
        if (!body.loose() && BoxesMeet(min_, max_, body.boxMin, body.boxMax)) visitor_.Visit(body);
        return true;
    }

private:
    Vector3 min_, max_;
    BodyVisitor& visitor_;
};

class TreeRayProbe : public btBroadphaseRayCallback {
public:
    TreeRayProbe(const RayBox& ray, Vector3 direction, BodyVisitor& visitor) : ray_(ray), visitor_(visitor) {
        const btScalar d[3] = {direction.x, direction.y, direction.z};
        for (int i = 0; i < 3; ++i) {
            // Bullet's tree walk reads the inverse direction, the signs and m_lambda_max from the
            // callback, so all three must be set before rayTest. The limit equals a distance only
            // because the direction has unit length.
            m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = ray.reach;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        ColliderBody& body = BodyOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!body.loose() && ray_.Crosses(body.boxMin, body.boxMax)) visitor_.Visit(body);
        return true;
    }

private:
    const RayBox& ray_;
    BodyVisitor& visitor_;
};

}  // namespace

// The broadphase serves as a tree of boxes for queries only. Bullet's own pair finding would list
// every overlapping pair of moving colliders each step, solid ones too, which nothing reports;
// the step asks around each trigger instead.
struct CollisionWorld::Bullet {
    // Deferred collision keeps the tree from looking for overlapping pairs whenever a box is set.
    // The members below are declared in dependency order: the dispatcher reads the configuration
    // while it is constructed, and the world uses all of them.
    Bullet() { broadphase.m_deferedcollide = true; }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btNullPairCache noPairs;
    btDbvtBroadphase broadphase{&noPairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

CollisionWorld& CollisionWorld::Get() {
    static CollisionWorld* world = new CollisionWorld();
    return *world;
}

CollisionWorld::CollisionWorld() : bullet_(std::make_unique<Bullet>()) {}

btCollisionWorld& CollisionWorld::bullet() { return bullet_->world; }

void CollisionWorld::Add(Collider& collider) {
    if (!collider.body_) collider.body_ = std::make_unique<ColliderBody>();
    ColliderBody& body = *collider.body_;
    if (body.inWorld()) return;
    body.owner = &collider;

    // Later transform changes carry a higher stamp than this one, which is how SyncTransforms
    // notices them.
    body.lookedAt = Transform::lastChange();
    body.lookedSettings = collider.settings();
    const WorldShape shape = collider.ComputeWorldShape();
    // `placed` still holds the form from an earlier stay, so a collider enabled again with the
    // same form keeps its Bullet shape. The comparison must come before `placed` is overwritten.
    if (!body.shape || !shape.SameForm(body.placed)) body.shape = MakeShape(shape);
    body.placed = shape;
    UpdateBox(body);
    looseByXStale_ = true;
    body.object.setCollisionShape(body.shape.get());
    body.object.setWorldTransform(ToBullet(shape.center, shape.rotation));
    body.object.setUserPointer(&body);
    // Static: Bullet neither moves it nor refuses it for being large (level geometry may be huge).
    body.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The path starts here, so a collider that was moved while disabled does not sweep the gap.
    body.sweepFromCenter = shape.center;
    body.sweepFromRotation = shape.rotation;

    if (freeSlots_.empty()) {
        body.slot = static_cast<int>(slots_.size());
        slots_.push_back(&body);
    } else {
        body.slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[static_cast<std::size_t>(body.slot)] = &body;
    }
    // Counting starts at 1, which leaves 0 free to mean "not in the world".
    body.serial = ++lastSerial_;
    bullet_->world.addCollisionObject(&body.object);
    // Comes after addCollisionObject, which creates the broadphase handle that PlaceInTree needs.
    PlaceInTree(body, 0);
}

// Disabling, destroying and the destructor all lead here, so a repeated call has to do nothing.
// The slot is emptied rather than erased, which keeps the other bodies' indices valid, and the
// body keeps its shape for a later Add.
void CollisionWorld::Remove(Collider& collider) {
    if (!collider.body_ || !collider.body_->inWorld()) return;
    ColliderBody& body = *collider.body_;
    Unloose(body);
    bullet_->world.removeCollisionObject(&body.object);
    slots_[static_cast<std::size_t>(body.slot)] = nullptr;
    freeSlots_.push_back(body.slot);
    body.slot = -1;
    body.serial = 0;
}

// Every physics step and every ray cast comes here, so colliders that stood still (walls, the
// terrace, parked pool copies, anything between two rays of one frame) cost a stamp comparison.
void CollisionWorld::SyncTransforms() {
    const std::uint64_t now = Transform::lastChange();
    for (ColliderBody* body : slots_) {
        if (!body) continue;
        const Collider& collider = *body->owner;
        const ShapeSettings settings = collider.settings();
        if (collider.transform().lastChangeUpTheChain() <= body->lookedAt && settings == body->lookedSettings) continue;
        body->lookedAt = now;
        body->lookedSettings = settings;
        const WorldShape shape = collider.ComputeWorldShape();
        const bool reshaped = !shape.SameForm(body->placed);
        // The stamp also rises when a transform was moved and put back; the world shape is then
        // unchanged and Bullet is left alone.
        if (!reshaped && shape.SamePlacement(body->placed)) continue;
        if (reshaped) {
            body->shape = MakeShape(shape);
            body->object.setCollisionShape(body->shape.get());
        }
        body->object.setWorldTransform(ToBullet(shape.center, shape.rotation));
        body->placed = shape;
        UpdateBox(*body);
        looseByXStale_ = true;
        // The tree still finds a body that stays within its room, so its entry needs no update.
        // Once out, the body is marked loose and the old entry is ignored.
        if (!body->loose() && !BoxContains(body->roomMin, body->roomMax, body->boxMin, body->boxMax)) MakeLoose(*body);
    }
}

// A loose collider costs every query a box test; a tree update costs as much as a hundred of
// those. So only colliders that (nearly) came to rest go back in the tree.
void CollisionWorld::SettleIfSlow(ColliderBody& body, float travel) {
    // For a unit cube the limit is 0.15 / 8 = 0.01875 per step, so a body that settles has room
    // for at least eight more such steps before it becomes loose again.
    if (body.loose() && travel <= RoomFor(body, 0) / 8) {
        Unloose(body);
        PlaceInTree(body, travel);
    }
}


void CollisionWorld::PlaceInTree(ColliderBody& body, float travel) {
    const float room = RoomFor(body, travel);
    // These must equal the box given to the tree, since SyncTransforms judges by them whether the
    // tree can still find the body.
    body.roomMin = body.boxMin - Vector3(room, room, room);
    body.roomMax = body.boxMax + Vector3(room, room, room);
    bullet_->broadphase.setAabb(body.object.getBroadphaseHandle(), ToBullet(body.roomMin), ToBullet(body.roomMax),
                                &bullet_->dispatcher);
}

void CollisionWorld::MakeLoose(ColliderBody& body) {
    if (body.loose()) return;
    body.looseIndex = static_cast<int>(loose_.size());
    loose_.push_back(&body);
    looseSetChanged_ = true;
}

void CollisionWorld::Unloose(ColliderBody& body) {
    if (!body.loose()) return;
    ColliderBody* last = loose_.back();
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C now at index
    // 0. If the body is itself the last, it is assigned to its own place, so its index may be set
    // to -1 only afterwards.
    loose_[static_cast<std::size_t>(body.looseIndex)] = last;
    last->looseIndex = body.looseIndex;
    loose_.pop_back();
    body.looseIndex = -1;
    looseSetChanged_ = true;
}

const std::vector<ColliderBody*>& CollisionWorld::LooseByX() {
    if (!looseByXStale_ && !looseSetChanged_) return looseByX_;
    // The list is copied afresh only when its members changed; otherwise the previous order is
    // kept as a good start for the sort. A removed body also sets this flag, so its pointer is
    // gone before the list is read again.
    if (std::exchange(looseSetChanged_, false)) looseByX_ = loose_;
    // Insertion sort: colliders move little between steps, so the order is nearly right already.
    for (std::size_t i = 1; i < looseByX_.size(); ++i) {
        ColliderBody* body = looseByX_[i];
        std::size_t j = i;
        for (; j > 0 && looseByX_[j - 1]->boxMin.x > body->boxMin.x; --j) looseByX_[j] = looseByX_[j - 1];
        looseByX_[j] = body;
    }
    looseWidthX_ = 0;
    for (ColliderBody* body : looseByX_) looseWidthX_ = std::max(looseWidthX_, body->boxMax.x - body->boxMin.x);
    looseByXStale_ = false;
    return looseByX_;
}

// Compares boxes only and in no fixed order; exact shape tests are up to the visitor. A visitor
// must not add, remove or settle colliders while the walk runs.
void CollisionWorld::ForEachInBox(Vector3 min, Vector3 max, BodyVisitor& visitor) {
    TreeBoxProbe probe(min, max, visitor);
    bullet_->broadphase.aabbTest(ToBullet(min), ToBullet(max), probe);
    // Many moving colliders: only those whose x range can reach the box need a look.
    const auto& byX = LooseByX();
    // A box that reaches min.x cannot start further left than the widest loose box allows. For a
    // query from x = 10 to 12 and a widest box of 3, the walk begins at a low x of 7 and stops
    // beyond 12.
    auto it = std::lower_bound(byX.begin(), byX.end(), min.x - looseWidthX_,
                               [](ColliderBody* body, float x) { return body->boxMin.x < x; });
    for (; it != byX.end() && (*it)->boxMin.x <= max.x; ++it)
        if (BoxesMeet(min, max, (*it)->boxMin, (*it)->boxMax)) visitor.Visit(**it);
}

void CollisionWorld::ForEachOnRay(Vector3 origin, Vector3 direction, float reach, BodyVisitor& visitor) {
    const RayBox ray(origin, direction, reach);
    TreeRayProbe probe(ray, direction, visitor);
    // `reach` has to be finite here: a zero direction component times infinity would put NaN into
    // the end point.
    const Vector3 end = origin + direction * reach;
    bullet_->broadphase.rayTest(ToBullet(origin), ToBullet(end), probe);
    for (std::size_t i = 0; i < loose_.size(); ++i)
        if (ray.Crosses(loose_[i]->boxMin, loose_[i]->boxMax)) visitor.Visit(*loose_[i]);
}

void CollisionWorld::RestartSweep(Collider& collider) {
    if (!collider.body_) return;
    ColliderBody& body = *collider.body_;
    // Computed from the transform and not taken from `placed`, which may predate the latest
    // placing. A collider added at the origin and then put at x = 50 starts its path at 50 and has
    // travelled nothing.
    const WorldShape shape = collider.ComputeWorldShape();
    body.sweepFromCenter = shape.center;
    body.sweepFromRotation = shape.rotation;
}

ColliderBody* CollisionWorld::Find(int slot, std::uint64_t serial) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots_.size()) return nullptr;
    ColliderBody* body = slots_[static_cast<std::size_t>(slot)];
    // The serial tells a slot's present holder from an earlier one: a contact that noted slot 3
    // with serial 7 gets nullptr once the slot is empty or holds serial 9.
    return body && body->serial == serial ? body : nullptr;
}

}  // namespace platform::detail
