// Start-up and tear-down of the engine's systems, shared by both backends and the tests.
#pragma once

namespace platform::Engine {

/// Connects the systems to the main loop (physics step, HTTP polling, …). Safe to call again.
void Init();
/// A fresh start: every object destroyed, routines dropped, clocks and input back to zero.
void ResetForTests();

}  // namespace platform::Engine
