// Line renderers as camera-facing ribbons with their material's scrolling texture, and particle
// systems as camera-facing billboards (additive unless the material says otherwise).
#pragma once

#include <memory>

#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/GpuCache.h"
#include "platform/render/gl/MaterialStyle.h"
#include "platform/render/gl/SceneDraws.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/VertexBatch.h"

namespace platform {
class Texture2D;
}

namespace platform::gl {

class EffectPass {
public:
    explicit EffectPass(GpuCache& cache);
    void Draw(const SceneDraws& draws, const CameraMatrices& camera, int cullingMask);
    int TakeDrawCalls();

private:
    void DrawLine(const LineRenderer& line, const CameraMatrices& camera);
    void DrawParticles(const ParticleDraw& draw, const CameraMatrices& camera);
    void Use(const Material* material, const std::shared_ptr<const Texture>& fallback, Blend opaqueAs);

    GpuCache& cache_;
    ShaderProgram program_;
    VertexBatch batch_;
    std::shared_ptr<Texture2D> spot_;
    int drawCalls_ = 0;
};

}  // namespace platform::gl
