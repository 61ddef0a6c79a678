/*
 * Builds the objects of an overlay panel in code: Root makes the canvas, Area a child rectangle,
 * and Panel and Label put an image or a text on such an Area. Place does the layout for the
 * children, so their sizes follow from the anchors alone.
 */
#include "platform/services/OverlayPanel.h"

#include "platform/scene/Find.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"

namespace platform::OverlayPanel {

GameObject& Root(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<platform::Canvas>()->sortingOrder = sortingOrder;
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    // A scene without an event system could never press the panel's buttons.
    if (!FindObjectOfType<EventSystem>()) root->AddComponent<EventSystem>();
    // An event system added above sits on this root, so it is kept across scene loads too and ends
    // when the root is destroyed.
    DontDestroyOnLoad(root);
    return *root;
}

RectTransform& Place(GameObject& go, Vector2 anchorMin, Vector2 anchorMax) {
    RectTransform& rect = RectTransform::Of(go);
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // With both at zero the rectangle fills the span between its anchors exactly: anchors 0.25 and
    // 0.75 give half the parent's width.
    rect.sizeDelta = {0, 0};
    rect.anchoredPosition = {0, 0};
    return rect;
}

GameObject& Area(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    Place(*go, anchorMin, anchorMax);
    return *go;
}

Image& Panel(GameObject& parent, const std::string& name, Color color, Vector2 anchorMin, Vector2 anchorMax) {
    auto* image = Area(parent, name, anchorMin, anchorMax).AddComponent<Image>();
    image->color = color;
    return *image;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, Color color,
            Vector2 anchorMin, Vector2 anchorMax, TextAnchor alignment) {
    auto* label = Area(parent, name, anchorMin, anchorMax).AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    // Otherwise a label on a button would take the press meant for the image beneath it.
    label->raycastTarget = false;
    return *label;
}

}  // namespace platform::OverlayPanel
