/*
 * Keeps the stored value, the visibility of the check mark and the change event in step; the mark
 * is updated before the listeners run.
 */
#include "platform/ui/Toggle.h"

namespace platform {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::SetIsOn(bool value) {
    // Setting the current value again runs no listeners, so one that sets it back to the same
    // value doesn't recurse.
    if (value == isOn_) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace platform
