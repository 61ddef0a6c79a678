// The neon glow and the frame's last pass. The brightest parts of the finished 3D image are
// blurred at an eighth of the size; the last pass adds them back over the image while copying
// it out, so emissive robots, arcs and explosions bleed light. A camera's lens step that ends
// in the frame can wait for that pass too: its box is then bent through the lens there, and the
// glow is taken through the lens as well, so the picture is the one a lens pass of its own gave.
#pragma once

#include <vector>

#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/ShaderProgram.h"

namespace platform::gl {

/// A camera's image that the last pass shows bent by its lens over a box of the frame.
struct LensView {
    GLuint source = 0;
    int x = 0, y = 0, width = 0, height = 0;
    float k = 0, kcube = 0;
    float fill = 0;  // 1: scaled to cover its box
};

class GlowPass {
public:
    GlowPass();
    ~GlowPass();
    /// Blurs the bright parts of `frame`, the boxes of `lenses` as their lenses will show them.
    void Build(const RenderTarget& frame, float threshold, const std::vector<LensView>& lenses);
    /// Draws `frame` into the framebuffer bound now (`width` × `height`, the frame's size), the
    /// lenses' boxes through their lenses, with `strength` of the last built glow added when
    /// `glow` (which makes the picture opaque); without glow the frame is copied as it is.
    void Compose(const RenderTarget& frame, const std::vector<LensView>& lenses, bool glow, float strength);

private:
    void DrawFullScreen();
    void UseLens(ShaderProgram& program, const LensView& lens);

    ShaderProgram bright_, lensBright_, blur_, copy_, compose_, lensCompose_;
    RenderTarget small_[2];
    GLuint vao_ = 0;
};

/// Whether the boxes, none overlapping another, cover the whole `width` × `height` image.
bool LensesCover(const std::vector<LensView>& lenses, int width, int height);

}  // namespace platform::gl
