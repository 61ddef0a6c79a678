/*
 * Keeps the fill amount within 0..1 and turns it into the visible part of the rectangle.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

Rect Image::filledFraction() const {
    if (type != Type::Filled) return {0, 0, 1, 1};
    const float f = fillAmount_;
    // Rect holds x, y, width, height: an amount of 0.25 from the right gives {0.75, 0, 0.25, 1}.
    if (fillMethod == FillMethod::Horizontal) return fillOrigin == 1 ? Rect{1 - f, 0, f, 1} : Rect{0, 0, f, 1};
    if (fillMethod == FillMethod::Vertical) return fillOrigin == 1 ? Rect{0, 1 - f, 1, f} : Rect{0, 0, 1, f};
    return {0, 0, 1, 1};  // radial fills cut an angle, not a rectangle
}

}  // namespace platform
