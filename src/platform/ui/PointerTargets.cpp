#include "platform/ui/PointerTargets.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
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

void Put(std::vector<float>& out, Vector2 v) {
    out.push_back(v.x);
    out.push_back(v.y);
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
    for (const Graphic* g : e.graphics) AddLayoutOf(*g, e.layout);
    std::sort(e.layout.begin(), e.layout.end());
    e.layout.erase(std::unique(e.layout.begin(), e.layout.end()), e.layout.end());
    return e;
}

const std::vector<Graphic*>& PointerTargets::GraphicsOf(const Canvas& canvas) { return EntryOf(canvas).graphics; }

bool PointerTargets::Print(std::vector<float>& out) {
    out.clear();
    if (ScreenTakeover::active()) return false;
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        const Entry& e = EntryOf(*canvas);
        // A screen canvas is hit by where it lies on the screen, whichever camera draws it; a
        // world canvas also by where its camera stands, which moves all the time.
        if (canvas->renderMode == RenderMode::WorldSpace &&
            std::any_of(e.graphics.begin(), e.graphics.end(), [](const Graphic* g) { return g->raycastTarget; }))
            return false;
        const Rect area = canvas->screenArea();
        out.insert(out.end(), {static_cast<float>(canvas->renderMode), static_cast<float>(canvas->sortingOrder),
                               canvas->scaleFactor(), area.x, area.y, area.width, area.height});
        for (const Graphic* g : e.graphics) out.push_back(g->raycastTarget ? 1.0f : 0.0f);
        for (const RectTransform* r : e.layout) {
            Put(out, r->anchorMin);
            Put(out, r->anchorMax);
            Put(out, r->pivot);
            Put(out, r->sizeDelta);
            Put(out, r->anchoredPosition);
            const Vector3 s = r->transform().localScale();
            out.insert(out.end(), {s.x, s.y, s.z});
        }
    }
    return true;
}

}  // namespace platform::detail
