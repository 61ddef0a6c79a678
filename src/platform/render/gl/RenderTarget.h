// An offscreen colour image with a depth buffer: the frame image, and the source and
// destination images of a camera's post-processing steps.
#pragma once

#include <epoxy/gl.h>

namespace platform::gl {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)allocates when the size changed; keeps the contents otherwise.
    void Ensure(int width, int height);
    void Bind() const;
    GLuint framebuffer() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace platform::gl
