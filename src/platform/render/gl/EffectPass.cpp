/*
 * Draws lines and particle systems as blended quads turned towards the camera. Draw sets the
 * shared GL state once; each line or system then fills the batch with its quads, sets its material
 * through Use and flushes. The batch holds one effect at a time, so it must be flushed before the
 * next one adds quads.
 */
#include "platform/render/gl/EffectPass.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/MaterialStyle.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/render/gl/Shaders.h"
#include "platform/scene/Transform.h"

namespace platform::gl {

EffectPass::EffectPass(GpuCache& cache)
    : cache_(cache),
      program_("effect", shaders::kEffectVertex, shaders::kEffectFragment),
      spot_(Texture2D::SoftSpot(64, Color::white())) {}

// Returns the count since the last call and starts again from zero.
int EffectPass::TakeDrawCalls() { return std::exchange(drawCalls_, 0); }

void EffectPass::Draw(const SceneDraws& draws, const CameraMatrices& camera, int cullingMask) {
    if (draws.lines.empty() && draws.particles.empty()) return;
    // The uniforms set below, and later in Use, go to the program current at that moment.
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    glUniform1i(program_.Uniform("uMainTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // Effects are still hidden by nearer solid surfaces, but write no depth and so do not cut
    // holes in one another.
    glDepthMask(GL_FALSE);
    // A ribbon's winding depends on where it is seen from, so both sides are drawn. Culling stays
    // off on return.
    glDisable(GL_CULL_FACE);
    for (const LineRenderer* line : draws.lines)
        if (cullingMask & (1 << line->gameObject().layer)) DrawLine(*line, camera);
    for (const ParticleDraw& p : draws.particles)
        if (cullingMask & (1 << p.system->gameObject().layer)) DrawParticles(p, camera);
    // Besides later drawing, a depth clear also needs this mask on to have any effect.
    glDepthMask(GL_TRUE);
    ApplyBlend(Blend::Opaque);
}

// Effects read "_TintColor" as their colour when it is set (the particle shaders' habit), else "_Color".
// An opaque material on an effect still blends: `opaqueAs` says how.
void EffectPass::Use(const Material* material, const std::shared_ptr<const Texture>& fallback, Blend opaqueAs) {
    // The material may be null, so each direct use of it here checks first.
    MaterialStyle style = StyleOf(material);
    Color c = material && material->HasProperty("_TintColor") ? material->GetColor("_TintColor") : style.color;
    glUniform4f(program_.Uniform("uColor"), c.r, c.g, c.b, c.a);
    glUniform4f(program_.Uniform("uMainTexST"), style.scale.x, style.scale.y, style.offset.x, style.offset.y);
    std::shared_ptr<const Texture> texture = material ? material->mainTexture() : nullptr;
    // Binds to texture unit 0, which Draw made active and uMainTex reads.
    glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(texture ? texture : fallback));
    ApplyBlend(style.blend == Blend::Opaque ? opaqueAs : style.blend);
}

void EffectPass::DrawLine(const LineRenderer& line, const CameraMatrices& camera) {
    std::vector<Vector3> points = line.WorldPositions();
    // Repeating the first point adds the closing segment; with only two points it would just
    // retrace the line.
    if (line.loop && points.size() > 2) points.push_back(points.front());
    const size_t n = points.size();
    std::vector<float> along(n, 0.0f);
    // Width and colour follow length, not point number: points at distances 0, 1 and 4 get t = 0,
    // 0.25 and 1.
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    // When all points coincide the length is 0, and 1 stands in to avoid dividing by it.
    const float total = along.back() > 0 ? along.back() : 1.0f;

    std::vector<BatchVertex> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 p = ToGlm(points[i]);
        // Inner points use the direction from previous to next neighbour, which smooths the
        // corners; the ends use their single segment.
        glm::vec3 tangent = ToGlm(points[std::min(i + 1, n - 1)]) - ToGlm(points[i > 0 ? i - 1 : 0]);
        glm::vec3 toEye = camera.position - p;
        // Perpendicular to both the line and the view, so the ribbon shows its full width to the
        // eye.
        glm::vec3 side = glm::cross(tangent, toEye);
        float len = glm::length(side);
        // The cross product vanishes where the line points straight at the eye or its neighbours
        // coincide, and normalising it would divide by zero.
        side = len > 1e-6f ? side / len : camera.right;
        float t = along[i] / total;
        float halfWidth = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * t);
        Color c = Color::Lerp(line.startColor, line.endColor, t);
        glm::vec3 a = p - side * halfWidth, b = p + side * halfWidth;
        left[i] = {a.x, a.y, a.z, t, 0, c.r, c.g, c.b, c.a};
        right[i] = {b.x, b.y, b.z, t, 1, c.r, c.g, c.b, c.a};
    }
    // Neighbouring quads share their edge vertices, so the ribbon has no gaps at corners.
    for (size_t i = 0; i + 1 < n; ++i) batch_.Quad(left[i], left[i + 1], right[i + 1], right[i]);
    Use(line.sharedMaterial.get(), nullptr, Blend::Alpha);
    batch_.Flush();
    ++drawCalls_;
}

void EffectPass::DrawParticles(const ParticleDraw& draw, const CameraMatrices& camera) {
    const ParticleSystem& system = *draw.system;
    Vector3 s = system.transform().lossyScale();
    // A quad facing the camera has one size, so the largest axis is used; fabs keeps mirrored
    // objects from giving negative sizes.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    for (const Particle& p : system.particles()) {
        // Fade out over the particle's life, and grow a little: sparks flare, smoke spreads.
        float life = p.startLifetime > 0 ? std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
        // The factor goes from 1 at birth to 1.4 at death, so a particle of size 1 grows from a
        // half-width of 0.5 to 0.7.
        float half = 0.5f * p.size * scale * (1.4f - 0.4f * life);
        glm::vec3 centre = ToGlm(p.position);
        // Building the corners from the camera's axes keeps every quad parallel to the screen.
        glm::vec3 r = camera.right * half, u = camera.up * half;
        Color c = p.color;
        c.a *= life;
        auto vertex = [&](glm::vec3 q, float uu, float vv) { return BatchVertex{q.x, q.y, q.z, uu, vv, c.r, c.g, c.b, c.a}; };
        batch_.Quad(vertex(centre - r - u, 0, 0), vertex(centre + r - u, 1, 0), vertex(centre + r + u, 1, 1),
                    vertex(centre - r + u, 0, 1));
    }
    const Material* material = draw.renderer ? draw.renderer->sharedMaterial.get() : nullptr;
    // Without a texture of its own the material gets the soft white spot, so particles look round,
    // not square.
    Use(material, spot_, Blend::Additive);
    batch_.Flush();
    ++drawCalls_;
}

}  // namespace platform::gl
