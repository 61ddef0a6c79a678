// The base of the interactive widgets: interactable, the tint colours of its states, and the
// pointer state (pressed by a pointer, highlighted by the mouse over it).
#pragma once

#include <set>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    ColorBlock colors;
    /// The graphic the tint applies to (the Graphic on the same object when unset, at Awake).
    Ref<Graphic> targetGraphic;

    /// interactable and active and enabled.
    bool IsInteractable() const;
    /// Held down by a pointer that pressed on it.
    bool isPressed() const { return !pressedBy_.empty() && IsInteractable(); }
    bool isHighlighted() const { return hovered_ && IsInteractable(); }
    bool isSelected() const { return selected_; }
    SelectionState currentSelectionState() const;
    /// The tint of the current state (times colorMultiplier), for the renderer.
    Color currentTint() const;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override { selected_ = true; }
    void OnDeselect() override { selected_ = false; }

private:
    std::set<int> pressedBy_;
    bool hovered_ = false;
    bool selected_ = false;
};

}  // namespace platform
