/*
 * Maps between screen pixels and canvas units, and lists canvases and graphics in drawing order.
 * Nested canvases take their scale and screen area from the topmost canvas above them. Each canvas
 * enters itself in a shared list when constructed and leaves it when destroyed, and
 * RootCanvasesInDrawOrder filters and sorts that list on every call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Application.h"
#include "platform/scene/Find.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// Depth first, each object before its children and the children in sibling order. An inactive
// object cuts off its whole branch, whereas a disabled graphic drops only itself.
void CollectGraphics(const GameObject& go, std::vector<Graphic*>& out) {
    if (!go.activeInHierarchy()) return;
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    const Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectGraphics(t.GetChild(i)->gameObject(), out);
}

// Every canvas that exists, so that finding the root canvases (for every pointer, every frame)
// does not walk every object of a scene full of pooled enemies.
std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> all;
    return all;
}

}  // namespace

Canvas::Canvas() { AllCanvases().push_back(this); }

// Without this the shared list would keep a dangling pointer, which the next search for roots
// would follow.
Canvas::~Canvas() { std::erase(AllCanvases(), this); }

void Canvas::Awake() { RectTransform::Of(gameObject()); }

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    // Goes up one step only, because the topmost canvas is its own root.
    if (root != this) return root->scaleFactor();
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    const auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    const Rect area = screenArea();
    const float k = scaler->ComputeScaleFactor(static_cast<int>(area.width), static_cast<int>(area.height));
    // Zero, negative and NaN factors fall back to 1, since size and ScreenToCanvasPoint divide by
    // this.
    return k > 0 ? k : 1.0f;
}

Rect Canvas::screenArea() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (root != this) return root->screenArea();
    const Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    if (renderMode != RenderMode::ScreenSpaceCamera) return screen;
    const Camera* cam = eventCamera();
    // A camera that renders into a texture has no area on the screen, so the whole screen is used
    // instead.
    return cam && !cam->targetTexture ? cam->pixelRect() : screen;
}

Vector2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        const auto* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : Vector2{};
    }
    const float k = scaleFactor();
    const Rect area = screenArea();
    // A 1920x1080 area at scale 2 makes a canvas of 960x540 units.
    return {area.width / k, area.height / k};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

// Does not stop at the first canvas found: each one higher up replaces the last, so the topmost
// wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

// Null for an overlay, which needs no camera, and possibly null in the other modes when there is
// no main camera; callers must check.
Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return worldCamera ? worldCamera.get() : Camera::main();
}

bool Canvas::ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const {
    if (renderMode != RenderMode::WorldSpace) {
        const Rect area = screenArea();
        // The area's corner is subtracted first because a camera may cover only part of the
        // screen.
        canvasPoint = (screen - Vector2{area.x, area.y}) / scaleFactor();
        return true;
    }
    const Camera* cam = eventCamera();
    if (!cam) return false;
    const Ray ray = cam->ScreenPointToRay(screen);
    const Vector3 normal = transform().forward();
    // Its front faces a camera looking along the canvas's forward axis; the back is not hit.
    const float facing = Vector3::Dot(ray.direction, normal);
    // The small threshold also rejects rays almost parallel to the canvas, for which the division
    // below would blow up.
    if (facing < 1e-6f) return false;
    // Distance along the ray to the canvas's plane. A negative one means that the plane lies
    // behind the ray's origin.
    const float distance = Vector3::Dot(transform().position() - ray.origin, normal) / facing;
    if (distance < 0) return false;
    const Vector3 local = transform().InverseTransformPoint(ray.GetPoint(distance));
    canvasPoint = RectTransform::Of(gameObject()).ToCanvas({local.x, local.y});
    return true;
}

// Outside world space no camera is involved: the point is only scaled to pixels, with z 0.
Vector3 Canvas::CanvasToWorldPoint(Vector2 canvasPoint) const {
    if (renderMode != RenderMode::WorldSpace) {
        const Vector2 p = canvasPoint * scaleFactor();
        return {p.x, p.y, 0};
    }
    const Vector2 local = RectTransform::Of(gameObject()).FromCanvas(canvasPoint);
    return transform().TransformPoint({local.x, local.y, 0});
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    if (isActiveAndEnabled()) CollectGraphics(gameObject(), out);
    return out;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : AllCanvases()) {
        const GameObject& go = c->gameObject();
        // The list also holds inactive, disabled and nested canvases, so they are filtered out
        // here. The parent walk comes last, after the cheaper tests.
        if (go.activeInHierarchy() && !go.destroying() && c->enabled() && c->isRootCanvas()) roots.push_back(c);
    }
    // In the order of the scene's objects (creation order), as a search of the scene finds them.
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        // The object's id decides, then the component's, which makes the order independent of how
        // the shared list is arranged.
        const auto ka = std::pair{a->gameObject().GetInstanceID(), a->GetInstanceID()};
        const auto kb = std::pair{b->gameObject().GetInstanceID(), b->GetInstanceID()};
        return ka < kb;
    });
    // Must be stable: canvases with equal sortingOrder keep the creation order set by the sort
    // above.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOver = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOver = b->renderMode == RenderMode::ScreenSpaceOverlay;
        // True only when b alone is an overlay, so overlays come last whatever their sortingOrder:
        // an overlay at 0 follows a camera canvas at 10.
        if (aOver != bOver) return bOver;
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

}  // namespace platform
