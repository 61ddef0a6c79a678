/*
 * Rewrites the rectangle's size, and for the two parent modes its anchors and position too, so
 * that width over height matches aspectRatio.
 */
#include "platform/ui/AspectRatioFitter.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void AspectRatioFitter::Apply() {
    // Written as a negation so that NaN is refused along with zero and negative ratios.
    if (aspectMode == AspectMode::None || !(aspectRatio > 0)) return;
    RectTransform& rt = RectTransform::Of(gameObject());
    const Vector2 parent = rt.parentSize();
    // The size the anchors alone give; sizeDelta is what comes on top, so the wanted side minus
    // this span is stored.
    const Vector2 span{parent.x * (rt.anchorMax.x - rt.anchorMin.x), parent.y * (rt.anchorMax.y - rt.anchorMin.y)};
    const Rect now = rt.rect();
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight: rt.sizeDelta.y = now.width / aspectRatio - span.y; return;
        case AspectMode::HeightControlsWidth: rt.sizeDelta.x = now.height * aspectRatio - span.x; return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: break;
        case AspectMode::None: return;
    }
    // Fit: the largest rectangle of the ratio inside the parent; envelope: the smallest covering it.
    const bool parentWider = parent.y > 0 && parent.x / parent.y > aspectRatio;
    // For a 200x100 parent and ratio 1, fit takes the height and gives 100x100, while envelope
    // takes the width and gives 200x200.
    const bool byHeight = (aspectMode == AspectMode::FitInParent) == parentWider;
    const Vector2 size = byHeight ? Vector2{parent.y * aspectRatio, parent.y} : Vector2{parent.x, parent.x / aspectRatio};
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = size - parent;
}

}  // namespace platform
