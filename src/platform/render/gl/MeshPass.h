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
    /// Works out once per frame what every camera shares: each mesh's place, material and bounds.
    void Prepare(const SceneDraws& draws);
    /// `viewportHeight` (pixels) sizes each mesh on screen: one seen small draws its lighter mesh.
    void DrawOpaque(const SceneDraws& draws, const CameraMatrices& camera, int viewportHeight, int cullingMask,
                    const Lighting& lighting);
    void DrawTransparent(const CameraMatrices& camera, int viewportHeight, int cullingMask, const Lighting& lighting);
    /// Draw calls and triangles since the last call (for the frame statistics).
    int TakeDrawCalls();
    long TakeTriangles();

private:
    struct Item {
        const MeshRenderer* renderer;
        const GpuMesh* gpu;
        const GpuMesh* lighter;  // null without a lighter mesh
        float lighterBelowPixels;
        glm::mat4 world;
        glm::mat3 normalMatrix;
        bool mirrored;
        MaterialStyle style;
        int layer;
        glm::vec3 centre;   // the mesh's bounding sphere in the world
        float radius;
    };
    struct Visible {
        const Item* item;
        const GpuMesh* gpu;  // the item's full or lighter mesh, as this camera sees it
        float distance;
    };
    struct Locations {
        GLint model, viewProj, normalMatrix, mainTexST, color, emission, tint, lightDir, lightColor, ambient,
            cameraPos, unlit, rim, fogColor, fogDensity, mainTex;
    };
    void CollectVisible(const std::vector<Item>& items, const CameraMatrices& camera, int viewportHeight,
                        int cullingMask);
    void Begin(const CameraMatrices& camera, const Lighting& lighting);
    void DrawItem(const Visible& visible);
    void DrawSprites(const SceneDraws& draws, const CameraMatrices& camera, int cullingMask);

    GpuCache& cache_;
    ShaderProgram lit_;
    Locations at_{};
    ShaderProgram effect_;
    VertexBatch batch_;
    std::vector<Item> opaque_, transparent_;
    std::vector<Visible> visible_;
    int drawCalls_ = 0;
    long triangles_ = 0;
};

/// GL blend state for a style's blend.
void ApplyBlend(Blend blend);

}  // namespace platform::gl
