/*
 * Answers geometric questions about balls, boxes and capsules placed in the world, without Bullet.
 * IntersectRay picks a routine by shape kind; each first checks whether the origin is strictly
 * inside, then looks for the earliest entry at or ahead of it. Distances are in world units only
 * because the direction is a unit vector. BoundsOf and ThinnestHalfSize read the same placed shape
 * to give its world box and its smallest half-size. Nothing here keeps state.
 */
#include "platform/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::detail {
namespace {

// Used on a direction component for boxes, but on a squared length for capsules.
constexpr float kParallel = 1e-8f;

RayShapeHit Inside() {
    RayShapeHit hit;
    hit.kind = RayShapeHit::OriginInside;
    return hit;
}

Vector3 AxisVector(int axis) {
    return axis == 0 ? Vector3::right() : axis == 1 ? Vector3::up() : Vector3::forward();
}

float Component(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// First entry of a ray into a ball, or a negative number when it misses. The origin is outside.
float EnterSphere(Vector3 origin, Vector3 direction, Vector3 center, float radius) {
    // Solves t² + 2bt + c = 0 for the smaller root, which holds only for a unit direction. With
    // the ball 5 ahead and radius 1, b = -5, c = 24, disc = 1 and t = 4. With the ball 5 behind, b
    // = 5 and t = -6, a miss.
    Vector3 oc = origin - center;
    float b = Vector3::Dot(oc, direction);
    float c = oc.sqrMagnitude() - radius * radius;
    float disc = b * b - c;
    if (disc < 0) return -1;
    return -b - std::sqrt(disc);
}

RayShapeHit SphereHit(const WorldShape& s, Vector3 origin, Vector3 direction) {
    RayShapeHit hit;
    if ((origin - s.center).sqrMagnitude() < s.radius * s.radius) return Inside();
    float t = EnterSphere(origin, direction, s.center, s.radius);
    if (t < 0) return hit;
    hit.kind = RayShapeHit::Hit;
    hit.distance = t;
    hit.normal = (origin + direction * t - s.center).normalized();
    return hit;
}

RayShapeHit BoxHit(const WorldShape& s, Vector3 origin, Vector3 direction) {
    // In the box's own frame its faces are axis-aligned, and rotation keeps lengths, so distances
    // found there hold in the world.
    const Quaternion toLocal = Quaternion::Inverse(s.rotation);
    const Vector3 o = toLocal * (origin - s.center);
    const Vector3 d = toLocal * direction;
    const float h[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};

    if (std::fabs(o.x) < h[0] && std::fabs(o.y) < h[1] && std::fabs(o.z) < h[2]) return Inside();
    // The ray is inside the box while it is between all three pairs of faces: from the latest
    // entry to the earliest exit.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = 0;
    float enterSign = 1;
    for (int i = 0; i < 3; ++i) {
        const float oi = Component(o, i), di = Component(d, i);
        if (std::fabs(di) < kParallel) {
            // A ray parallel to these faces either stays outside them for good or is not limited
            // by them; both cases avoid dividing by almost zero.
            if (std::fabs(oi) > h[i]) return {};
            continue;
        }
        float t0 = (-h[i] - oi) / di, t1 = (h[i] - oi) / di;
        float sign = -1;  // entering through the face on the negative side
        // Travelling towards negative meets the positive face first: half-size 1, origin 5,
        // direction -1 gives 6 and 4, swapped to enter at 4 with sign 1.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
    }
    // Leaving one pair of faces before entering another is a miss; a negative entry lies behind
    // the origin.
    if (enter > exit || enter < 0) return {};
    RayShapeHit hit;
    hit.kind = RayShapeHit::Hit;
    hit.distance = enter;
    hit.normal = s.rotation * (AxisVector(enterAxis) * enterSign);
    return hit;
}

RayShapeHit CapsuleHit(const WorldShape& s, Vector3 origin, Vector3 direction) {
    const Vector3 axis = s.rotation * AxisVector(s.axis);
    const Vector3 a = s.center - axis * s.halfHeight, b = s.center + axis * s.halfHeight;
    auto closestOnSegment = [&](Vector3 p) {
        float along = std::clamp(Vector3::Dot(p - s.center, axis), -s.halfHeight, s.halfHeight);
        return s.center + axis * along;
    };
    if ((origin - closestOnSegment(origin)).sqrMagnitude() < s.radius * s.radius) return Inside();

    // The capsule is the union of its side and its two end balls: the entry is the earliest of theirs.
    float best = std::numeric_limits<float>::infinity();
    // An origin outside the capsule is outside both balls, as EnterSphere requires.
    for (Vector3 end : {a, b}) {
        float t = EnterSphere(origin, direction, end, s.radius);
        if (t >= 0) best = std::min(best, t);
    }
    const Vector3 oc = origin - a;
    const float dAlong = Vector3::Dot(direction, axis), oAlong = Vector3::Dot(oc, axis);
    // Dropping the parts along the axis leaves a ray against a circle. Its direction is no longer
    // unit length, hence `qa` in the quadratic.
    const Vector3 dPerp = direction - axis * dAlong, oPerp = oc - axis * oAlong;
    const float qa = dPerp.sqrMagnitude();
    // A ray almost along the axis can enter only through an end ball.
    if (qa > kParallel) {
        const float qb = Vector3::Dot(dPerp, oPerp);
        const float qc = oPerp.sqrMagnitude() - s.radius * s.radius;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            // Measured from `a`, so the side spans 0 to twice halfHeight; entries beyond that lie
            // on the endless cylinder, not the capsule.
            const float along = oAlong + t * dAlong;
            if (t >= 0 && along >= 0 && along <= 2 * s.halfHeight) best = std::min(best, t);
        }
    }
    if (!std::isfinite(best)) return {};
    RayShapeHit hit;
    hit.kind = RayShapeHit::Hit;
    hit.distance = best;
    Vector3 p = origin + direction * best;
    // Pointing away from the nearest point of the core segment gives the right normal on side and
    // ends alike.
    hit.normal = (p - closestOnSegment(p)).normalized();
    return hit;
}

}  // namespace

RayShapeHit IntersectRay(const WorldShape& shape, Vector3 origin, Vector3 direction) {
    switch (shape.kind) {
        case ShapeKind::Sphere: return SphereHit(shape, origin, direction);
        case ShapeKind::Box: return BoxHit(shape, origin, direction);
        case ShapeKind::Capsule: return CapsuleHit(shape, origin, direction);
    }
    return {};
}

Bounds BoundsOf(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Sphere: return {shape.center, {shape.radius, shape.radius, shape.radius}};
        case ShapeKind::Box: {
            // Each world half-size sums the box's own half-sizes projected on that world axis.
            const Vector3 ax = shape.rotation * Vector3::right(), ay = shape.rotation * Vector3::up(),
                          az = shape.rotation * Vector3::forward();
            const Vector3 h = shape.halfExtents;
            // A cube of half-size 1 turned 45° about z reaches 0.707 + 0.707 = 1.414 along x.
            auto extent = [&](float x, float y, float z) { return std::fabs(x) * h.x + std::fabs(y) * h.y + std::fabs(z) * h.z; };
            return {shape.center, {extent(ax.x, ay.x, az.x), extent(ax.y, ay.y, az.y), extent(ax.z, ay.z, az.z)}};
        }
        case ShapeKind::Capsule: {
            // The core segment's box, grown by the radius on every side.
            const Vector3 half = shape.rotation * AxisVector(shape.axis) * shape.halfHeight;
            return {shape.center, {std::fabs(half.x) + shape.radius, std::fabs(half.y) + shape.radius, std::fabs(half.z) + shape.radius}};
        }
    }
    return {};
}

float ThinnestHalfSize(const WorldShape& shape) {
    if (shape.kind == ShapeKind::Box) return std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
    return shape.radius;
}

}  // namespace platform::detail
