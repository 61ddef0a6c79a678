#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return rectTransform().canvas(); }

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return false;
    Vector2 at;
    if (!c->ScreenToCanvasPoint(screenPoint, at)) return false;
    const Rect r = rectTransform().canvasRect();
    // Edges count as inside, so a pointer on the last pixel column still hits a full-screen widget.
    return at.x >= r.xMin() && at.x <= r.xMax() && at.y >= r.yMin() && at.y <= r.yMax();
}

}  // namespace platform
