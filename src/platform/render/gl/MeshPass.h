// Meshes and sprites with the lit material: opaque ones first, then the transparent ones
// back to front without writing depth.
#pragma once

#include <vector>

#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/GpuCache.h"
#include "platform/render/gl/MaterialStyle.h"
#include "platform/render/gl/SceneDraws.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/VertexBatch.h"

namespace platform::gl {

/// The light and atmosphere every lit surface of a camera's image shares.
struct Lighting {
    glm::vec3 toLight{0.3f, 0.8f, -0.5f};
    glm::vec3 color{1, 1, 1};
    glm::vec3 ambient{0.2f, 0.2f, 0.2f};
    glm::vec3 fogColor{0, 0, 0};
    float fogDensity = 0;
};

class MeshPass {
public:
    explicit MeshPass(GpuCache& cache);
    void DrawOpaque(const SceneDraws& draws, const CameraMatrices& camera, int cullingMask, const Lighting& lighting);
    void DrawTransparent(const SceneDraws& draws, const CameraMatrices& camera, int cullingMask,
                         const Lighting& lighting);
    /// Draw calls made since the last call (for the frame statistics).
    int TakeDrawCalls();

private:
    struct Item {
        const MeshRenderer* renderer;
        glm::mat4 world;
        MaterialStyle style;
        float distance;
    };
    void Begin(const CameraMatrices& camera, const Lighting& lighting);
    void DrawItem(const Item& item);
    void DrawSprites(const SceneDraws& draws, const CameraMatrices& camera, int cullingMask);

    GpuCache& cache_;
    ShaderProgram lit_;
    ShaderProgram effect_;
    VertexBatch batch_;
    std::vector<Item> items_;
    int drawCalls_ = 0;
};

/// GL blend state for a style's blend.
void ApplyBlend(Blend blend);

}  // namespace platform::gl
