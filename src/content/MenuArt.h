// The menus' pictures, drawn procedurally once and shared: sliced panels and buttons in the
// neon-on-dark look, a soft glow, and white icons that the images tint.
#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Sprite.h"

namespace zentara::MenuArt {

using SpritePtr = std::shared_ptr<platform::Sprite>;

/// A dark glass panel with rounded corners, a rim of `accent` and its glow inside (sliced).
SpritePtr Panel(platform::Color accent);
/// A white rounded button face, lighter at the top, for the image colour to tint (sliced).
SpritePtr ButtonFace();
/// A white rounded outline on a faint fill (sliced).
SpritePtr Outline();
/// A fully rounded white pill (sliced).
SpritePtr Pill();
/// A soft white glow fading to nothing at the edge.
SpritePtr Glow();
/// A vertical white gradient, opaque at the bottom and clear at the top.
SpritePtr Fade();

enum class Icon {
    ChevronLeft, ChevronRight, Home, Gear, Star, Coin, Shield, Bolt, Lock, Back, Play, Trophy, Grid, Follow,
    Hand, Phone, Headset, Camera, CameraHeadset, Globe, User, Plus  // Plus stays the last: IconName's table follows
};
/// A white icon on clear, 128 × 128.
SpritePtr IconOf(Icon icon);

}  // namespace zentara::MenuArt
