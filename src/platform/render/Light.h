// A light source: directional lights shine along the object's forward axis.
#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace platform {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // degrees, spot

    /// Ambient light added to every lit surface.
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
};

}  // namespace platform
