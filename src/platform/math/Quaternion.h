// Rotations. Euler(x, y, z) applies z, then x, then y: a positive x pitches down, a positive y
// turns right. eulerAngles() gives that decomposition back with each angle in [0, 360).
#pragma once

#include <iosfwd>

#include "platform/math/Vector3.h"

namespace platform {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    /// Angles in degrees.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    /// The rotation whose forward (+z) is `forward`; right = normalize(cross(up, forward)).
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Shorter-arc spherical interpolation; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Rotates from toward to by at most maxDegrees.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    /// Degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    /// Defined here (not behind a call): every world placement goes through these, once per
    /// parent. The sums are the usual Hamilton product and the u × (u × v) form of a turn.
    Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const {
        const Vector3 uv{y * v.z - v.y * z, z * v.x - v.z * x, x * v.y - v.x * y};
        const Vector3 uuv{y * uv.z - uv.y * z, z * uv.x - uv.z * x, x * uv.y - uv.x * y};
        return {v.x + (uv.x * w + uuv.x) * 2.0f, v.y + (uv.y * w + uuv.y) * 2.0f, v.z + (uv.z * w + uuv.z) * 2.0f};
    }
    /// Same rotation (q and -q are the same turn), to within float rounding.
    bool operator==(const Quaternion& o) const;
};

std::ostream& operator<<(std::ostream&, const Quaternion&);

}  // namespace platform
