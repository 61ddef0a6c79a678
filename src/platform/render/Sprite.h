// A picture cut out of a texture: the texture, the rectangle in its pixels and the pivot.
#pragma once

#include <memory>
#include <string>

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace platform {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                    // pixels of the texture, origin lower-left
    Vector2 pivot{0.5f, 0.5f};    // fraction of the rectangle
    float pixelsPerUnit = 100.0f;
    /// Sliced images keep these edges of the picture unstretched (texture pixels). Drawn in
    /// canvas units as pixels × 100 / pixelsPerUnit, so a higher pixelsPerUnit gives finer edges.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    } border;

    /// A sprite over the whole texture when rect is empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, std::string name = "");
    /// The rectangle as fractions of the texture (for drawing).
    Rect uvRect() const;
};

}  // namespace platform
