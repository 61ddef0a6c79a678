// The engine's registry of live objects, and the per-frame entry points the main loop calls.
// Game code never needs this header; it uses GameObject, Component and SceneManager.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class GameObject;
class Component;

namespace detail {
struct World {
    /// Every live object in creation order (roots and children alike).
    static const std::vector<std::unique_ptr<GameObject>>& Objects();
    /// Objects created from here until the matching EndConstruction get their hooks only then.
    static void BeginConstruction();
    static void EndConstruction();
    static void OnReparented(GameObject& object);
};
}  // namespace detail

/// The steps of a frame that belong to the scene layer (the main loop orders them).
namespace SceneLoop {
void RunPendingStarts();
void RunFixedUpdates();
void RunUpdates();
void RunLateUpdates();
/// Step 8: destruction, then a requested scene load.
void EndFrame();
void BroadcastApplicationFocus(bool hasFocus);
void BroadcastApplicationPause(bool paused);
std::size_t ObjectCount();
/// Destroys every object, persistent ones included, running their OnDisable/OnDestroy (tests).
void Reset();
}  // namespace SceneLoop

}  // namespace platform
