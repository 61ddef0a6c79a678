// Materials and textures of the game's look: neon on dark. Each call makes a new material, so
// whatever a component animates on it stays its own.
#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace zentara::Looks {

/// Lit, with a glow and a rim light.
std::shared_ptr<platform::Material> Lit(platform::Color color, platform::Color glow = platform::Color::black(),
                                        float rim = 0.3f);
/// A robot's body: lit, with the warp's "_TintColor" (clear cyan) and a "_MainTex" of stripes to scroll.
std::shared_ptr<platform::Material> Warp(platform::Color color, platform::Color glow);
/// Additive light: bullets, arcs, portal cores.
std::shared_ptr<platform::Material> Glow(platform::Color color);
/// An arc: additive, with a texture of bright bands that tiles along the line.
std::shared_ptr<platform::Material> Arc(platform::Color color);

}  // namespace zentara::Looks
