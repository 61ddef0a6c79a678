// How a person's hand turns the view: it accelerates toward where the eye wants the cross, no
// faster than a mouse drag at a comfortable hand speed, overshoots a little and corrects, and
// never holds perfectly still (a slow tremor wanders round the aim point).
#pragma once

#include <cstdint>
#include <random>

namespace zentara {

/// A heading or a turn: yaw right positive, pitch up positive, degrees.
struct AimAngles {
    float yaw = 0;
    float pitch = 0;
};

class HumanHand {
public:
    /// How fast the hand drags, pixels per second: a steady sweep across a 1280-pixel window
    /// takes a little over a second.
    float handPixelsPerSecond = 1000;
    /// Degrees of view per pixel of drag (the normal view's sensitivity).
    float dragDegreesPerPixel = 0.2f;
    /// The hand's response: natural frequency (radians per second) and damping ratio. Below a
    /// damping of 1 every flick overshoots; 0.55 overshoots by about an eighth of the flick.
    float responsePerSecond = 9;
    float damping = 0.55f;
    /// Size of the tremor round the aim point (degrees, one standard deviation) and how long
    /// it takes to wander (seconds).
    float tremorDegrees = 0.6f;
    float tremorSeconds = 0.3f;

    explicit HumanHand(std::uint64_t seed = 0) : random_(seed) {}

    /// The fastest the view turns, degrees per second.
    float maxTurnRate() const { return handPixelsPerSecond * dragDegreesPerPixel; }

    /// How much of a moving aim point's own turn rate the hand follows (the eye's smooth
    /// pursuit: a person keeps up with a steady mover, nearly).
    float pursuitGain = 0.9f;

    /// The turn of the coming frame, given how far the aim point lies from the view's heading
    /// and how fast the aim point itself moves round the player (degrees per second).
    AimAngles Step(AimAngles error, AimAngles aimRate, float seconds);
    /// The hand rests (nothing to aim at for now): it stops where it is.
    void Rest() { velocity_ = {}; }

    AimAngles velocity() const { return velocity_; }

private:
    AimAngles velocity_{};
    AimAngles tremor_{};
    std::mt19937_64 random_;
};

}  // namespace zentara
