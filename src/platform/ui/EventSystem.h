// The EventSystem routes pointers to the UI once a frame, in step 1 right after input: each mouse
// button 0 press/release (pointer id -1) and each touch begin/end (its finger id) goes to the
// topmost raycast-target graphic under the pointer — later siblings above earlier ones, higher
// canvas sortingOrder above lower, overlays above the rest — and from it up its parents to the
// first active, enabled component that handles the event. Nothing is routed unless an
// EventSystem is active in the scene. While an overlay has the screen (ScreenTakeover) only its
// graphics are hit; presses the game took before keep waiting, and a pointer that was let go
// meanwhile is released to the game in its first frame back.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Graphic;
class Canvas;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    /// Draw position within its canvas: higher is on top.
    int depth = 0;
    Vector2 screenPosition;
};

class EventSystem : public Component {
public:
    static inline Ref<EventSystem> current;

    /// Every raycast-target graphic under the screen point, topmost first (the overlay's
    /// alone while one has the screen).
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    /// The pointer (mouse -1 or a finger id) is over a raycast-target graphic.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    /// Deselects the previous object and selects this one (null: none).
    void SetSelectedGameObject(GameObject* object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Step 1: route this frame's pointer presses and releases. Installed by Engine::Init.
    static void ProcessFrame();
    static void ResetForTests();

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> clickHandler;  // the object whose click handler took the press
        Ref<GameObject> hovered;       // mouse only: the object with the enter handler under it
        bool pressed = false;
        // What the last hover test saw (mouse only): the pointer, the hierarchy's stamp and the
        // print of the UI's layout; while all three stay, the test is not repeated.
        bool hoverTested = false;
        Vector2 hoverTestedAt;
        std::uint64_t hoverStamp = 0;
        std::vector<float> hoverPrint;
    };
    /// The enabled event systems of active objects, so a frame never has to search the scene.
    static inline std::vector<EventSystem*> enabledSystems_;
    void Process();
    void Process(std::map<int, PointerState>& pointers, bool selects);
    void ReleaseLetGo();
    void Press(PointerState& p, Vector2 position, bool selects);
    void Release(PointerState& p, Vector2 position);
    void Hover(PointerState& p, Vector2 position);

    std::map<int, PointerState> pointers_;
    std::map<int, PointerState> overlayPointers_;  // while an overlay has the screen
    Ref<GameObject> selected_;
    std::vector<float> print_;  // this frame's print, kept to reuse its memory
};

}  // namespace platform
