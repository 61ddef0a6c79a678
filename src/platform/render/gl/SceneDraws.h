// What one frame draws, gathered in one walk over the live objects.
#pragma once

#include <vector>

namespace platform {
class MeshRenderer;
class SpriteRenderer;
class LineRenderer;
class ParticleSystem;
class Light;
class Renderer;
}

namespace platform::gl {

struct ParticleDraw {
    ParticleSystem* system;
    Renderer* renderer;   ///< a renderer on the same object lends its material, else null
};

struct SceneDraws {
    std::vector<MeshRenderer*> meshes;
    std::vector<SpriteRenderer*> sprites;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleDraw> particles;
    const Light* light = nullptr;   ///< the first enabled directional light

    void Collect();
};

}  // namespace platform::gl
