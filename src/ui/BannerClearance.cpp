/*
 * Rearranges a screen's lower controls around the banner. Start records the layout as built;
 * LateUpdate then measures the banner and calls Arrange only when its rectangle or the canvas size
 * has changed. Arrange works from the bottom up: banner, footer, then body, each step measuring
 * what the one before has placed. Sizes are compared in canvas units throughout.
 */
#include "ui/BannerClearance.h"

#include <algorithm>
#include <limits>

#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

using namespace platform;

namespace Quorin::UI {
namespace {

// Strict comparisons, so rectangles that merely touch at an edge do not count as meeting.
bool SideBySide(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax(); }
bool Overlap(const Rect& a, const Rect& b) { return SideBySide(a, b) && a.y < b.yMax() && b.y < a.yMax(); }

// Lifts the rectangle by `up` canvas units (its parents are unscaled, so their units are the
// canvas's) and scales it about its pivot by `by`.
void Move(RectTransform& rect, Vector2 position, Vector3 scale, float up, float by) {
    rect.anchoredPosition = {position.x, position.y + up};
    rect.transform().SetLocalScale({scale.x * by, scale.y * by, scale.z});
}

}  // namespace

std::vector<BannerClearance::Placed> BannerClearance::Remember(const std::vector<Ref<RectTransform>>& rects) {
    std::vector<Placed> placed;
    for (const auto& rect : rects)
        if (rect) placed.push_back({rect, rect->anchoredPosition, rect->transform().localScale()});
    return placed;
}

// Has to capture the layout before anything is moved: each arrangement is computed from these
// positions and scales, so lifts do not add up from one change to the next.
void BannerClearance::Start() {
    footer_ = Remember(footer);
    body_ = Remember(body);
}

Rect BannerClearance::BannerRect() const {
    GameObject* root = bannerName.empty() ? nullptr : FindByName(bannerName);
    Canvas* canvas = RectTransform::Of(gameObject()).canvas();
    // A canvas in the world is not on the screen beside the banner.
    if (!root || !root->activeInHierarchy() || !canvas || canvas->renderMode == RenderMode::WorldSpace) return {};
    Rect pixels;
    // Takes the first active child that has a width.
    for (int i = 0; i < root->transform().childCount() && pixels.width <= 0; ++i) {
        GameObject& child = root->transform().GetChild(i)->gameObject();
        if (child.activeInHierarchy()) pixels = RectTransform::Of(child).screenRect();
    }
    const float scale = canvas->scaleFactor();
    if (pixels.width <= 0 || scale <= 0) return {};
    const Rect area = canvas->screenArea();
    // From pixels to canvas units: with the area at 0 and a scale of 2, a child at x 200 and 640
    // wide becomes x 100, width 320.
    return {(pixels.x - area.x) / scale, (pixels.y - area.y) / scale, pixels.width / scale, pixels.height / scale};
}

void BannerClearance::LateUpdate() {
    Canvas* canvas = RectTransform::Of(gameObject()).canvas();
    if (!canvas) return;
    const Rect banner = BannerRect();
    // arrangedFor_ starts at -1 in every field, so the first frame arranges even without a banner.
    if (banner == arrangedFor_ && canvas->size() == canvasSize_) return;
    arrangedFor_ = banner;
    canvasSize_ = canvas->size();
    Arrange(banner);
}

void BannerClearance::Arrange(const Rect& banner) {
    // Back to the layout as built, then up from there.
    for (Placed& p : footer_)
        if (p.rect) Move(*p.rect, p.position, p.scale, 0, 1);
    for (Placed& p : body_)
        if (p.rect) Move(*p.rect, p.position, p.scale, 0, 1);
    std::vector<Rect> obstacles;
    if (banner.width > 0) {
        obstacles.push_back(banner);
        for (Placed& p : footer_) {
            if (!p.rect || !p.rect->gameObject().activeInHierarchy()) continue;
            const Rect r = p.rect->canvasRect();
            if (!Overlap(r, banner)) continue;
            // With the banner's top at 100, a gap of 16 and the control's bottom at 20, the lift
            // is 96 and the bottom lands at 116.
            Move(*p.rect, p.position, p.scale, banner.yMax() + gap - r.y, 1);
        }
    }
    // Measured after the lifts above, and also without a banner, so the body clears the footer
    // where it now stands.
    for (Placed& p : footer_)
        if (p.rect && p.rect->gameObject().activeInHierarchy()) obstacles.push_back(p.rect->canvasRect());

    // Without an active ceiling the limit stays at the largest float and nothing is shrunk.
    float ceilingY = std::numeric_limits<float>::max();
    for (const auto& c : ceiling)
        if (c && c->gameObject().activeInHierarchy()) ceilingY = std::min(ceilingY, c->canvasRect().y - gap);
    for (Placed& p : body_) {
        if (!p.rect) continue;
        const Rect r = p.rect->canvasRect();
        float floor = r.y;
        for (const Rect& o : obstacles)
            if (SideBySide(r, o)) floor = std::max(floor, o.yMax() + gap);
        if (floor == r.y) continue;
        // Shrunk about the pivot when lifting it whole would run into the ceiling.
        const float room = ceilingY - floor;
        // The lower bound of 0.1 keeps the scale positive even when the room is zero or negative.
        const float by = room < r.height ? std::max(0.1f, room / r.height) : 1.0f;
        const float pivotY = r.y + p.rect->pivot.y * r.height;
        // Scaling keeps the pivot in place, so the lift is worked out at the pivot. Bottom 50,
        // height 200, pivot 0.5, floor 100 and room 150 give a scale of 0.75; the pivot goes from
        // 150 to 175, and the shrunk bottom sits at 100.
        const float newPivotY = floor + p.rect->pivot.y * r.height * by;
        Move(*p.rect, p.position, p.scale, newPivotY - pivotY, by);
    }
}

}  // namespace Quorin::UI
