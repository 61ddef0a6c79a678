/*
 * Draws numbers and points from a single 64-bit Mersenne Twister. Draws advance that shared
 * engine, so a sequence repeats only with the same seed and the same order of calls; EntropySeed
 * leaves the engine alone.
 */
#include "platform/math/Random.h"

#include <random>

namespace platform::Random {
namespace {

std::mt19937_64& Engine() {
    static std::mt19937_64 engine{0x5eed2026u};
    return engine;
}

// 24 random bits mapped onto [0, 1] with both ends reachable.
float Unit() { return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1); }

}  // namespace

void InitState(std::uint64_t seed) { Engine().seed(seed); }

std::uint64_t EntropySeed() {
    std::random_device entropy;  // getrandom(2) on Linux
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

int Range(int a, int b) {
    if (b <= a) return a;
    // The span is taken in 64 bits because b - a can exceed int, as with the full int range.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Engine()() % span));
}

float Range(float a, float b) { return a + (b - a) * Unit(); }

float value() { return Unit(); }

Vector3 insideUnitSphere() {
    // Points outside the sphere are redrawn, which keeps the density even but makes the number of
    // draws vary.
    for (;;) {
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

Vector2 insideUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

}  // namespace platform::Random
