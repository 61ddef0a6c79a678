// Pointer events from the EventSystem and the interfaces of the components that take them.
// A component takes an event by also deriving from the handler interface, e.g.
//   class FixedTouchField : public platform::Component, public platform::IPointerDownHandler, ...
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

namespace platform {

class GameObject;

inline constexpr int kMousePointerId = -1;

struct PointerEventData {
    /// The mouse is -1; touches have their finger ids 0, 1, …
    int pointerId = kMousePointerId;
    /// Pixels from the lower-left corner of the screen.
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    /// The object that received the press (set for the release and the click).
    Ref<GameObject> pointerPress;
    /// Still over the pressed object's click handler at the release.
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Sent to the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Released over the same handler that was pressed.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace platform
