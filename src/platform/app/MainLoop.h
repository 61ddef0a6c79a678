// One frame of the game, in the engine's fixed order:
//   1 input and time, 2 physics steps (FixedUpdate, contacts), 3 Update, 4 routines,
//   5 LateUpdate, 6 rendering, 7 end-of-frame routines, 8 destruction and scene loads.
// While an overlay has the screen (ScreenTakeover) a frame is held instead: steps 1, 3, 5, 6
// and 8 for the overlay alone, on real time, with the game's clocks standing still.
#pragma once

#include <functional>

namespace platform {

class Backend;

namespace MainLoop {

/// Sees every frame at its two ends, for recording a game and playing one back: Begin right
/// after the backend has polled its input (it may replace the fed input, and returns the frame
/// time to use), End once the frame is presented.
class FrameTap {
public:
    virtual ~FrameTap() = default;
    virtual double Begin(double frameSeconds) = 0;
    virtual void End() {}
};

/// The tap of every frame from now on; null for none.
void SetFrameTap(FrameTap* tap);

/// Runs one whole frame with the given backend (a held one while an overlay has the screen).
void RunFrame(Backend& backend);
/// Systems polled in step 1 after input (the HTTP client, for one) and stepped with physics in step 2.
void AddPollHook(std::function<void()> hook);
void AddPhysicsStepHook(std::function<void()> hook);
/// Scaled time not yet consumed by physics steps.
double physicsAccumulator();
void ResetForTests();

}  // namespace MainLoop
}  // namespace platform
