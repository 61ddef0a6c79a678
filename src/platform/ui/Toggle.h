// A check box: a click flips isOn; onValueChanged runs on every change of value.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    /// Shown while on (the check mark); optional.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    /// Runs onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;
    void Awake() override;

private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace platform
