// Building blocks of the panels the platform puts over the game (the share sheet, the permission
// dialog): a screen canvas kept across scene loads, and rectangles, labels and coloured areas
// placed by anchors as fractions of their parent.
#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::OverlayPanel {

/// A root object with a screen canvas drawn at `sortingOrder` (scaled between width and
/// height), an event system if the scene has none, kept across scene loads.
GameObject& Root(const std::string& name, int sortingOrder);
/// Stretches the object's rectangle between the two anchors, with no margins.
RectTransform& Place(GameObject& go, Vector2 anchorMin, Vector2 anchorMax);
/// An empty child placed between the anchors.
GameObject& Area(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax);
/// A child area filled with the colour (it catches pointer presses).
Image& Panel(GameObject& parent, const std::string& name, Color color, Vector2 anchorMin, Vector2 anchorMax);
/// A text child that lets presses through.
Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, Color color,
            Vector2 anchorMin = {0, 0}, Vector2 anchorMax = {1, 1}, TextAnchor alignment = TextAnchor::MiddleCenter);

}  // namespace platform::OverlayPanel
