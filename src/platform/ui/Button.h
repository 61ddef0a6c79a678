// A button: onClick runs when a pointer that pressed on it is released over it while it is interactable.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    /// A click from code (keypads, gaze): runs onClick when interactable.
    void Press();
};

}  // namespace platform
