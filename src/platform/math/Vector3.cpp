#include "platform/math/Vector3.h"

#include <cmath>
#include <ostream>

namespace platform {

float Vector3::Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 from = a / la, to = b / lb;
    const float cosAngle = Mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
    // The unit direction at right angles to `from` in the plane of the turn; for opposite
    // directions every plane is one, so any perpendicular serves.
    Vector3 side = to - from * cosAngle;
    if (side.sqrMagnitude() < 1e-12f) side = Cross(from, std::fabs(from.x) < 0.9f ? right() : up());
    side = side.normalized();
    const float angle = std::acos(cosAngle) * t;
    return (from * std::cos(angle) + side * std::sin(angle)) * (la + (lb - la) * t);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << "(" << v.x << ", " << v.y << ")"; }

}  // namespace platform
