// The base of every drawn UI element: a colour and whether pointers can hit it.
#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    /// Hit by pointer raycasts (and so blocks what lies below).
    bool raycastTarget = true;
    /// Null: the default UI material.
    std::shared_ptr<Material> material;

    RectTransform& rectTransform() const;
    /// The root canvas, or nullptr when the graphic is not under one.
    Canvas* canvas() const;
    /// Whether the screen point (pixels) hits it: active, enabled, a raycast target and inside its rectangle.
    bool Raycast(Vector2 screenPoint) const;

    void Awake() override;
};

}  // namespace platform
