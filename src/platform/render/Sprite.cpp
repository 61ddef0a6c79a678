/*
 * Cuts sprites out of textures and converts their pixel rectangles to texture fractions.
 */
#include "platform/render/Sprite.h"

namespace platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (rect.width <= 0 || rect.height <= 0)
        rect = texture ? Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())} : Rect{};
    // Must run before texture is moved away on the next line.
    s->name = name.empty() && texture ? texture->name : std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    return s;
}

Rect Sprite::uvRect() const {
    // Avoids dividing by zero.
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // In a texture 128 wide, x 64 and width 32 become 0.5 and 0.25.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace platform
