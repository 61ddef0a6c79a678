/*
 * Derives one selection state, and the tint that goes with it, from the pointer events the widget
 * has seen. The handlers only record which pointer ids are down and whether the widget is hovered.
 * The state is worked out afresh at each query, so a change of interactable shows at the next one.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"

namespace platform {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

SelectionState Selectable::currentSelectionState() const {
    // The order is the precedence: a widget both pressed and hovered reports Pressed, and a
    // disabled one reports Disabled whatever else holds.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    if (isHighlighted()) return SelectionState::Highlighted;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const {
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    return c * colors.colorMultiplier;
}

// A pointer that pressed while the widget was disabled never counts as holding it.
void Selectable::OnPointerDown(PointerEventData& e) {
    if (IsInteractable()) pressedBy_.insert(e.pointerId);
}

// Doesn't ask IsInteractable, so a pointer released after interactable was turned off still leaves
// the set.
void Selectable::OnPointerUp(PointerEventData& e) { pressedBy_.erase(e.pointerId); }

void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }

void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

void Selectable::OnDisable() {
    // Drops held and hovering pointers so that the widget comes back neither pressed nor
    // highlighted; selected_ is kept.
    pressedBy_.clear();
    hovered_ = false;
}

}  // namespace platform
