// The engine's one random generator. It starts from a fixed seed; the game seeds it from the
// system's entropy (or --seed), tests and the simulator with fixed seeds for repeatable games.
#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"

namespace platform::Random {

void InitState(std::uint64_t seed);
/// A seed from the system's entropy source, different at every call.
std::uint64_t EntropySeed();
/// An integer in [a, b): b is excluded; returns a when b <= a.
int Range(int a, int b);
/// A real number between a and b, both ends included, in either order.
float Range(float a, float b);
/// A real number in [0, 1].
float value();
/// A point inside the unit sphere; its coordinates are drawn in the order x, y, z.
Vector3 insideUnitSphere();
/// A point inside the unit circle.
Vector2 insideUnitCircle();

}  // namespace platform::Random
