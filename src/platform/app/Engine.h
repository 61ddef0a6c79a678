// Start-up and tear-down of the engine's systems, shared by both backends, the tools and the tests.
#pragma once

namespace platform::Engine {

/// Connects the systems to the main loop (physics step, HTTP polling, …). Safe to call again.
void Init();
/// Ends a run: every scene object is destroyed (their OnDisable and OnDestroy still run), then
/// each system is put back as it was before the first frame: input, UI routing, audio, graphics
/// and cameras, physics, routines, the main loop's clock, time and the wall clock, the random
/// generator, the application and screen state, head tracking, the ad SDKs, and every HTTP
/// request in flight is aborted. The engine can start a new run afterwards (the tests and
/// zentara-sim start one per game); the preferences store stays open for its owner to close.
void Shutdown();

}  // namespace platform::Engine
