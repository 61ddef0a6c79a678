#include "platform/ui/PointerTargets.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform::detail {
namespace {

// The rectangles a graphic's rectangle is laid out from: its own, then each parent's up to the
// top of its tree (a root canvas, or the last rectangle above it).
void AddLayoutOf(const Graphic& graphic, std::vector<const RectTransform*>& out) {
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        const auto* rect = go.GetComponent<RectTransform>();
        if (!rect) continue;
        out.push_back(rect);
        if (const auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
}

}  // namespace

PointerTargets& PointerTargets::Get() {
    static PointerTargets targets;
    return targets;
}

PointerTargets::Entry& PointerTargets::EntryOf(const Canvas& canvas) {
    const std::uint64_t now = World::uiStamp();
    if (!filled_ || now != stamp_) {
        entries_.clear();
        stamp_ = now;
        filled_ = true;
    }
    for (Entry& e : entries_)
        if (e.canvas == &canvas) return e;
    Entry& e = entries_.emplace_back();
    e.canvas = &canvas;
    e.graphics = canvas.GraphicsInDrawOrder();
    e.scaler = canvas.GetComponent<CanvasScaler>();
    for (const Graphic* g : e.graphics) AddLayoutOf(*g, e.layout);
    std::sort(e.layout.begin(), e.layout.end());
    e.layout.erase(std::unique(e.layout.begin(), e.layout.end()), e.layout.end());
    return e;
}

const std::vector<Graphic*>& PointerTargets::GraphicsOf(const Canvas& canvas) { return EntryOf(canvas).graphics; }

bool PointerTargets::Print(std::vector<float>& out) {
    out.clear();
    if (ScreenTakeover::active()) return false;
    // Written by index into a buffer of the right size: this runs every frame.
    std::size_t at = 0;
    auto put = [&out, &at](float v) { out[at++] = v; };
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        const Entry& e = EntryOf(*canvas);
        // A screen canvas is hit by where it lies on the screen, whichever camera draws it; a
        // world canvas also by where its camera stands, which moves all the time.
        if (canvas->renderMode == RenderMode::WorldSpace &&
            std::any_of(e.graphics.begin(), e.graphics.end(), [](const Graphic* g) { return g->raycastTarget; }))
            return false;
        out.resize(at + 12 + e.graphics.size() + 13 * e.layout.size());
        // What the canvas's scale factor and size are made from.
        const Rect area = canvas->screenArea();
        put(static_cast<float>(canvas->renderMode));
        put(static_cast<float>(canvas->sortingOrder));
        put(area.x);
        put(area.y);
        put(area.width);
        put(area.height);
        const CanvasScaler* scaler = e.scaler;
        put(scaler ? static_cast<float>(scaler->uiScaleMode) : -1.0f);
        put(scaler ? scaler->referenceResolution.x : 0.0f);
        put(scaler ? scaler->referenceResolution.y : 0.0f);
        put(scaler ? static_cast<float>(scaler->screenMatchMode) : 0.0f);
        put(scaler ? scaler->matchWidthOrHeight : 0.0f);
        put(scaler ? scaler->scaleFactor : 0.0f);
        for (const Graphic* g : e.graphics) put(g->raycastTarget ? 1.0f : 0.0f);
        for (const RectTransform* r : e.layout) {
            put(r->anchorMin.x);
            put(r->anchorMin.y);
            put(r->anchorMax.x);
            put(r->anchorMax.y);
            put(r->pivot.x);
            put(r->pivot.y);
            put(r->sizeDelta.x);
            put(r->sizeDelta.y);
            put(r->anchoredPosition.x);
            put(r->anchoredPosition.y);
            const Vector3 scale = r->transform().localScale();
            put(scale.x);
            put(scale.y);
            put(scale.z);
        }
    }
    return true;
}

}  // namespace platform::detail
