// FixedTouchField: a UI area that measures the drag of the pointer pressed on it, frame by frame.
// It needs a raycast-target graphic on its object so the EventSystem sends it the presses.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

class FixedTouchField : public platform::Component,
                        public platform::IPointerDownHandler,
                        public platform::IPointerUpHandler {
public:
    /// Movement of the pressing pointer since the previous frame, pixels; zero while not pressed.
    platform::Vector2 TouchDist{};
    /// Pointer position at the previous frame.
    platform::Vector2 PointerOld{};
    bool Pressed = false;

    void Update() override;
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;

protected:
    /// The id of the pointer that pressed, as the UI event reports it (the mouse is negative).
    int PointerId = 0;
};
