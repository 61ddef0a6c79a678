#include "platform/app/MainLoop.h"

#include <vector>

#include "platform/app/Backend.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace platform::MainLoop {
namespace {

struct State {
    std::vector<std::function<void()>> pollHooks;
    std::vector<std::function<void()>> physicsHooks;
    double accumulator = 0;
    FrameTap* tap = nullptr;
};

State& S() {
    static State state;
    return state;
}

// Same tolerance idea as timed waits: 50 float steps of 0.02 must make exactly 50 physics steps.
constexpr double kStepTolerance = 1e-6;

void PhysicsSteps() {
    State& s = S();
    SceneLoop::RunPendingStarts();
    if (Time::timeScale == 0.0f) return;
    s.accumulator += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    while (s.accumulator + kStepTolerance >= Time::fixedDeltaTime) {
        s.accumulator -= Time::fixedDeltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        SceneLoop::RunFixedUpdates();
        for (auto& hook : s.physicsHooks) hook();
    }
    Time::deltaTime = frameDelta;
}

// Step 1's input and frame time, through the tap when there is one.
double BeginFrame(Backend& backend) {
    const double seconds = backend.BeginFrame();
    return S().tap ? S().tap->Begin(seconds) : seconds;
}

void EndFrame(Backend& backend) {
    backend.EndFrame();
    if (S().tap) S().tap->End();
}

// A frame while an overlay has the screen: input, the platform's polls, the overlay's own
// components, its drawing and destruction; no physics, no routines, no delayed calls.
void RunHeldFrame(Backend& backend) {
    Time::BeginHeldFrame(BeginFrame(backend));
    for (auto& hook : S().pollHooks) hook();
    SceneLoop::RunPendingStarts();
    SceneLoop::RunUpdates();
    SceneLoop::RunLateUpdates();
    backend.Render();
    SceneLoop::EndFrame();
    EndFrame(backend);
}

}  // namespace

void RunFrame(Backend& backend) {
    if (ScreenTakeover::BeginFrame()) {
        RunHeldFrame(backend);
        return;
    }
    Time::BeginFrame(BeginFrame(backend));
    for (auto& hook : S().pollHooks) hook();
    PhysicsSteps();
    SceneLoop::RunPendingStarts();
    SceneLoop::RunUpdates();
    Scheduler::ResumeFrame();
    SceneLoop::RunLateUpdates();
    backend.Render();
    Scheduler::ResumeEndOfFrame();
    SceneLoop::EndFrame();
    EndFrame(backend);
}

void SetFrameTap(FrameTap* tap) { S().tap = tap; }

void AddPollHook(std::function<void()> hook) { S().pollHooks.push_back(std::move(hook)); }
void AddPhysicsStepHook(std::function<void()> hook) { S().physicsHooks.push_back(std::move(hook)); }
double physicsAccumulator() { return S().accumulator; }

void ResetForTests() { S().accumulator = 0; }

}  // namespace platform::MainLoop
