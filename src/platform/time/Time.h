// Frame times. The main loop writes them once per frame; game code reads them and sets timeScale.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
    /// Scaled seconds of this frame (unscaledDeltaTime × timeScale); fixedDeltaTime inside FixedUpdate.
    static inline float deltaTime = 0.0f;
    /// Real seconds of this frame, capped at maximumDeltaTime.
    static inline float unscaledDeltaTime = 0.0f;
    /// Seconds per physics step.
    static inline float fixedDeltaTime = 0.02f;
    /// Game speed: 1 normal, 0 paused. Set by the game.
    static inline float timeScale = 1.0f;
    /// Scaled seconds since start-up, as of the beginning of this frame.
    static inline double time = 0.0;
    /// Unscaled seconds since start-up, as of the beginning of this frame.
    static inline double unscaledTime = 0.0;
    /// Real seconds since start-up (the stepped clock in headless runs).
    static inline double realtimeSinceStartup = 0.0;
    /// Scaled seconds of physics steps run since start-up; inside FixedUpdate, the time of that step.
    static inline double fixedTime = 0.0;
    /// Frames begun since start-up.
    static inline std::int64_t frameCount = 0;
    /// Real frame times above this are cut to it, so a stall never becomes a leap.
    static constexpr float maximumDeltaTime = 0.333f;

    /// Starts a frame that took `realSeconds` of real time.
    static void BeginFrame(double realSeconds);
    /// Starts a frame in which the game does not run (an overlay has the screen): real time
    /// passes, but the game's clocks and frame count stand still and both frame times are 0.
    static void BeginHeldFrame(double realSeconds);
    /// Back to the state of a fresh start (tests).
    static void Reset();
};

}  // namespace platform
