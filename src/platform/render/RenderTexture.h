// A texture that a camera draws into (a render target). Headless runs keep its pixels in memory;
// the GL backend backs it with a framebuffer and reads it back on request.
#pragma once

#include <memory>

#include "platform/render/Texture.h"

namespace platform {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24) : Texture(width, height), depth(depthBits) {}
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);

    /// The render texture that Texture2D::ReadPixels reads from; null: the drawn frame.
    static inline std::shared_ptr<RenderTexture> active;

    /// Bits of the depth buffer: 0, 16 or 24.
    int depth;
    /// Set when something drew into it; cleared by nobody (a backend hint).
    bool written = false;
};

}  // namespace platform
