/*
 * Builds UI objects in code: each helper creates a GameObject on the UI layer, gives it a
 * rectangle, and returns the object or component for the caller to configure further. Label and
 * Picture go through Rect, so the same Box rules place them and plain panels.
 */
#include "content/UiKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui/CanvasScaler.h"

using namespace platform;

namespace zentara::Ui {

GameObject* Canvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer("UI");
    RectTransform::Of(*go);
    go->AddComponent<platform::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<CanvasScaler>();
    // Starts by matching height alone. ViewRigLinks sets this to 0 in split screen for the
    // canvases it lists.
    scaler->matchWidthOrHeight = 1.0f;
    go->AddComponent<Quorin::UI::CanvasScaler>();
    return go;
}

GameObject* Rect(const std::string& name, GameObject& parent, Box box) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer("UI");
    RectTransform& rect = RectTransform::Of(*go);
    // kStretch is (-1, -1), a marker and not a real fraction; the box's position, size and pivot
    // are then ignored.
    if (box.anchor.x == kStretch.x && box.anchor.y == kStretch.y) {
        rect.Stretch();
        return go;
    }
    rect.anchorMin = rect.anchorMax = box.anchor;
    rect.pivot = box.pivot;
    rect.anchoredPosition = box.position;
    rect.sizeDelta = box.size;
    return go;
}

Text* Label(const std::string& name, GameObject& parent, Box box, const std::string& text, int fontSize, Color color,
            TextAnchor alignment) {
    auto* label = Rect(name, parent, box)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Lets pointer rays through, so text over a button does not take its press.
    label->raycastTarget = false;
    return label;
}

Image* Picture(const std::string& name, GameObject& parent, Box box, Color color, std::shared_ptr<Sprite> sprite) {
    auto* image = Rect(name, parent, box)->AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    image->raycastTarget = false;
    return image;
}

}  // namespace zentara::Ui
