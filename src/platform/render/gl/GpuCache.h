// GPU copies of the engine's meshes and textures, made on first use and refreshed when the
// asset's version changes. Entries are keyed by the asset and die with it (weak handles), so a
// new asset at a freed address is never mistaken for the old one.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace platform {
class Mesh;
class Texture;
}

namespace platform::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    /// A sphere around every vertex, in the mesh's own space.
    float centre[3] = {0, 0, 0};
    float radius = 0;
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    const GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    /// The texture's GPU copy. A caller that knows the texture is only ever drawn at its own size
    /// or larger passes `smallerCopies = false`: such a draw never reads the mipmaps, and a picture
    /// that changes every frame (a camera's) then skips building them until a draw needs them.
    GLuint TextureFor(const std::shared_ptr<const Texture>& texture, bool smallerCopies = true);
    /// A 1 × 1 white texture for untextured draws.
    GLuint WhiteTexture();
    /// Frees the GPU copies of assets that no longer exist.
    void Sweep();
    /// Render textures live in framebuffers: this finds the colour image of one (0 when none yet).
    std::function<GLuint(const Texture&)> renderTextureImage;

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> asset;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> asset;
        std::uint64_t version = 0;
        GLuint id = 0;
        int width = 0, height = 0;  // of the storage, to refill it in place
        bool mipmapped = false;     // the smaller copies are those of `version`
    };
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    GLuint white_ = 0;
};

}  // namespace platform::gl
