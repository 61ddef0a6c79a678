// Signed distances of flat shapes, negative inside, for the pictures the game draws itself (the
// menu art, the armours). A picture spans -1..1 in both directions; PictureSpot gives the point
// at the centre of one of its pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace zentara::shapes {

namespace Mathf = platform::Mathf;
using platform::Vector2;

inline float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

/// The point of pixel (x, y) of a square picture `size` pixels wide, in -1..1.
inline Vector2 PictureSpot(int x, int y, int size) {
    return {(x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1};
}

inline float Circle(Vector2 p, Vector2 c, float r) { return Length(p - c) - r; }
inline float Ring(Vector2 p, Vector2 c, float r, float halfWidth) { return std::fabs(Length(p - c) - r) - halfWidth; }

/// A box of half size `half` around `c` whose corners are rounded by `radius`.
inline float RoundBox(Vector2 p, Vector2 c, Vector2 half, float radius) {
    const Vector2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

inline float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = Mathf::Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Length(pa - ba * h) - halfWidth;
}

/// Any simple polygon, convex or not (winding-number sign).
inline float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * Mathf::Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

inline float Union(std::initializer_list<float> parts) { return std::min(parts); }
inline float Cut(float shape, float hole) { return std::max(shape, -hole); }

}  // namespace zentara::shapes
