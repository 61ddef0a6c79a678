// How the renderer reads a material: which blend it needs and the values of the lit shader.
// Shader names follow the usual families: "Standard" (lit, opaque), "Unlit/…", "Transparent/…",
// "Particles/Additive", "Particles/Alpha Blended"; a render queue of 3000 or more, or a colour
// alpha below 1, also makes a material transparent.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class Material;
}

namespace platform::gl {

enum class Blend { Opaque, Alpha, Additive };

struct MaterialStyle {
    Blend blend = Blend::Opaque;
    bool unlit = false;
    Color color = Color::white();
    Color emission = Color::black();
    Color tint = Color::clear();   ///< rgb, a = strength
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
    float rim = 0;
};

/// The style of a material; a null material reads as the default "Standard" one.
MaterialStyle StyleOf(const Material* material);

}  // namespace platform::gl
