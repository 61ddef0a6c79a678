// A texture drawn in the rectangle as it is (a camera feed, a render target), cut by uvRect.
#pragma once

#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    /// The part of the texture shown, in texture fractions (a negative width mirrors).
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace platform
