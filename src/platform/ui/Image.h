// A picture (sprite) tinted by colour; a Filled image shows only fillAmount of it.
#pragma once

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    /// Null: a plain rectangle of the colour.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float amount);
    /// The shown part of the rectangle, as fractions of it (all of it unless Filled horizontally or vertically).
    Rect filledFraction() const;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
