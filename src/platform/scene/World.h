// The engine's registry of live objects, and the per-frame entry points the main loop calls.
// Game code never needs this header; it uses GameObject, Component and SceneManager.
#pragma once

#include <cstddef>
#include <cstdint>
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
    /// Counts the changes of the hierarchy that touch a UI tree (objects with a component that
    /// counts as UI, a RectTransform, and their ancestors): such objects made, destroyed,
    /// (de)activated or moved, components added to them, enabled, disabled or destroyed. What
    /// the UI's pointers can hit stays as cached while it stands still.
    static std::uint64_t uiStamp() { return uiStamp_; }
    static void UiChanged() { ++uiStamp_; }

private:
    static inline std::uint64_t uiStamp_ = 0;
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
