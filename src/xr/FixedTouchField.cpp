#include "xr/FixedTouchField.h"

#include "platform/input/Input.h"

using namespace platform;

void FixedTouchField::OnPointerDown(PointerEventData& eventData) {
    Pressed = true;
    PointerId = eventData.pointerId;
    PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(PointerEventData& /*eventData*/) { Pressed = false; }

void FixedTouchField::Update() {
    if (!Pressed) {
        TouchDist = {};
        return;
    }
    // The pointer id doubles as an index into this frame's touch list, as the field always did.
    const Vector2 position = PointerId >= 0 && PointerId < Input::touchCount() ? Input::GetTouch(PointerId).position
                                                                               : Input::mousePosition();
    TouchDist = position - PointerOld;
    PointerOld = position;
}
