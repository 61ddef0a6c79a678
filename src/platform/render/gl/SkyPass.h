// The procedural sky box: a night gradient with a glowing horizon and stars.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/ShaderProgram.h"

namespace platform::gl {

struct SkyPalette {
    Color zenith = Color::Hex(0x03040c);
    Color horizon = Color::Hex(0x1b1446);
    Color glow = Color::Hex(0x22709a);
    Color ground = Color::Hex(0x07060f);
};

class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    /// Fills what is still empty of the bound viewport (depth at the far plane) with the sky.
    void Draw(const CameraMatrices& camera, const SkyPalette& palette);

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
};

}  // namespace platform::gl
