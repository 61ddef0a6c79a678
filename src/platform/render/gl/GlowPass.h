// The neon glow: the brightest parts of the finished 3D image, blurred at an eighth of the
// size and added back over it, so emissive robots, arcs and explosions bleed light.
#pragma once

#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/ShaderProgram.h"

namespace platform::gl {

class GlowPass {
public:
    GlowPass();
    ~GlowPass();
    /// Adds the glow of `frame` onto it. Leaves the frame bound.
    void Apply(const RenderTarget& frame, float strength, float threshold);

private:
    void DrawFullScreen();

    ShaderProgram bright_, blur_, add_;
    RenderTarget small_[2];
    GLuint vao_ = 0;
};

}  // namespace platform::gl
