/*
 * Builds, blends and takes apart rotations, with glm doing the slerp, the axis-angle and the
 * matrix conversions. AngleAxis underlies Euler and the half-turn case of FromToRotation, and
 * RotateTowards is Angle followed by Slerp. Directions of zero length give the identity, and
 * eulerAngles undoes the turn order that Euler sets.
 */
#include "platform/math/Quaternion.h"

#include <glm/gtc/quaternion.hpp>
#include <ostream>

namespace platform {
namespace {

// glm's constructor takes w first, while Quaternion lists it last.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 rounds to 360 when 360 is added, so it is folded back to 0.
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    return FromGlm(glm::angleAxis(deg * Mathf::Deg2Rad, ToGlm(n)));
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost turn acts first: z, then x, then y.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) return FromToRotation(Vector3::forward(), f);  // looking along up
    // Already unit length, as f and r are perpendicular units; the caller's up is only a hint.
    Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m(ToGlm(r), ToGlm(u), ToGlm(f));  // columns: right, up, forward
    return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
    float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {  // opposite: turn half way round any perpendicular axis
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The first cross product vanishes when the start direction lies along right.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 axis = Vector3::Cross(a, b);
    // Normalizing halves the angle: at 90° the axis has length 1 and w is 1, giving 45°, the half
    // angle a quaternion stores.
    return Quaternion{axis.x, axis.y, axis.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // A quaternion and its negative are the same rotation; flipping the sign takes the shorter
    // way.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return FromGlm(glm::normalize(glm::slerp(ToGlm(a), ToGlm(b), t)));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The dot is the cosine of half the angle: 0.7071 gives 45°, doubled to 90°. Below about 0.16°
    // the result is 0, so RotateTowards lands on its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix of y·x·z: m12 = -sin(x), m02/m22 give y, m10/m11 give z.
    glm::mat3 m = glm::mat3_cast(ToGlm(normalized()));
    // glm matrices are indexed column first.
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = Mathf::Clamp(-at(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(at(0, 2), at(2, 2));
        ez = std::atan2(at(1, 0), at(1, 1));
    } else {  // gimbal lock: put all of the remaining turn into y
        ey = std::atan2(-at(2, 0), at(0, 0));
        ez = 0;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m < 1e-12f ? identity() : Quaternion{x / m, y / m, z / m, w / m};
}

// Compares rotations, so sign and length do not matter.
bool Quaternion::operator==(const Quaternion& o) const { return std::fabs(Dot(normalized(), o.normalized())) > 1.0f - 1e-6f; }

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace platform
