/*
 * Lays out nested UI rectangles. ComputeFrame climbs to the top of the tree and works back down,
 * giving the pivot's place in canvas units, the accumulated scale and the unscaled size; the
 * rectangle and point conversions are built on that frame. Nothing is cached, so each query walks
 * the parents again and sees changes at once. canvasRect counts from the canvas's lower-left
 * corner, while screenRect carries the result on to pixels.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Overwrites root on the way up, so the topmost canvas wins over nested ones.
Canvas* RootCanvasOf(const GameObject& go) {
    Canvas* root = nullptr;
    for (Transform* t = &go.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

const RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    const Canvas* ownCanvas = gameObject().GetComponent<Canvas>();
    const RectTransform* parent = parentRect();
    if ((ownCanvas && ownCanvas->isRootCanvas()) || !parent) {
        // The top of a tree: a screen canvas covers the screen, anything else keeps its own size.
        Vector2 size = ownCanvas ? ownCanvas->size() : sizeDelta;
        // Puts the lower-left corner at 0, 0: a size of 800 x 600 with pivot 0.5, 0.5 has its
        // origin at 400, 300.
        return Frame{Mul(size, pivot), {1, 1}, size};
    }
    const Frame p = parent->ComputeFrame();
    const Vector2 parentMin = Mul(p.size, parent->pivot) * -1.0f;
    const Vector2 anchorLow = parentMin + Mul(p.size, anchorMin);
    const Vector2 anchorHigh = parentMin + Mul(p.size, anchorMax);
    const Vector2 span = anchorHigh - anchorLow;
    // Measured from the parent's pivot in the parent's units. In a parent 800 wide, both pivots
    // 0.5, anchors 0 to 1 and sizeDelta -20 give a span of 800, pivotAt 0 and a width of 780.
    const Vector2 pivotAt = anchorLow + Mul(span, pivot) + anchoredPosition;
    const Vector3 s = transform().localScale();
    return Frame{p.origin + Mul(p.scale, pivotAt), Mul(p.scale, {s.x, s.y}), span + sizeDelta};
}

Rect RectTransform::rect() const {
    const Vector2 size = ComputeFrame().size;
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::canvasRect() const {
    const Frame f = ComputeFrame();
    const Vector2 a = ToCanvas(Mul(f.size, pivot) * -1.0f);
    const Vector2 b = a + Mul(f.size, f.scale);
    // A negative scale mirrors the rectangle; keep it a proper one.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect RectTransform::screenRect() const {
    const Rect r = canvasRect();
    const Canvas* c = canvas();
    if (!c) return r;
    if (c->renderMode != RenderMode::WorldSpace) {
        const float k = c->scaleFactor();
        const Rect area = c->screenArea();
        return {area.x + r.x * k, area.y + r.y * k, r.width * k, r.height * k};
    }
    const Camera* cam = c->eventCamera();
    if (!cam) return {};
    // Perspective can skew the rectangle, so the result is the box around its four projected
    // corners; one corner at or behind the camera makes it empty.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (Vector2 corner : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMax(), r.yMin()}, Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()}}) {
        const Vector3 s = cam->WorldToScreenPoint(c->CanvasToWorldPoint(corner));
        if (s.z <= 0) return {};
        lo[0] = std::min(lo[0], s.x), lo[1] = std::min(lo[1], s.y);
        hi[0] = std::max(hi[0], s.x), hi[1] = std::max(hi[1], s.y);
    }
    return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

Canvas* RectTransform::canvas() const { return RootCanvasOf(gameObject()); }

Vector2 RectTransform::parentSize() const {
    const RectTransform* parent = parentRect();
    return parent ? parent->ComputeFrame().size : Vector2{};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y}); }

// Moves the lower-left corner and leaves the upper-right one alone. With pivot 0.5, sizeDelta 100
// and position 10 the offsets are -40 and 60; setting -60 gives sizeDelta 120 and position 0, so
// offsetMax stays 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Mul(offset, Vector2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Mul(offset, pivot);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Vector2 RectTransform::ToCanvas(Vector2 local) const {
    const Frame f = ComputeFrame();
    return f.origin + Mul(f.scale, local);
}

Vector2 RectTransform::FromCanvas(Vector2 canvasPoint) const {
    const Frame f = ComputeFrame();
    // A zero scale has no inverse, so that axis reads as 0.
    auto inv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    const Vector2 d = canvasPoint - f.origin;
    return {inv(d.x, f.scale.x), inv(d.y, f.scale.y)};
}

}  // namespace platform
