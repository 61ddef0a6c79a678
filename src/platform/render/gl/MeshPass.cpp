#include "platform/render/gl/MeshPass.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/Shaders.h"
#include "platform/scene/Transform.h"

namespace platform::gl {

void ApplyBlend(Blend blend) {
    switch (blend) {
        case Blend::Opaque:
            glDisable(GL_BLEND);
            break;
        case Blend::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

MeshPass::MeshPass(GpuCache& cache)
    : cache_(cache),
      lit_("lit", shaders::kLitVertex, shaders::kLitFragment),
      effect_("sprite", shaders::kEffectVertex, shaders::kEffectFragment) {}

int MeshPass::TakeDrawCalls() { return std::exchange(drawCalls_, 0); }

void MeshPass::Begin(const CameraMatrices& camera, const Lighting& lighting) {
    lit_.Use();
    glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    glUniform3fv(lit_.Uniform("uLightDir"), 1, glm::value_ptr(lighting.toLight));
    glUniform3fv(lit_.Uniform("uLightColor"), 1, glm::value_ptr(lighting.color));
    glUniform3fv(lit_.Uniform("uAmbient"), 1, glm::value_ptr(lighting.ambient));
    glUniform3fv(lit_.Uniform("uCameraPos"), 1, glm::value_ptr(camera.position));
    glUniform3fv(lit_.Uniform("uFogColor"), 1, glm::value_ptr(lighting.fogColor));
    glUniform1f(lit_.Uniform("uFogDensity"), lighting.fogDensity);
    glUniform1i(lit_.Uniform("uMainTex"), 0);
    glActiveTexture(GL_TEXTURE0);
}

void MeshPass::DrawItem(const Item& item) {
    const MeshRenderer& r = *item.renderer;
    const MaterialStyle& s = item.style;
    glUniformMatrix4fv(lit_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.world));
    // Meshes wind their triangles by the right-hand rule around the outward normal; in the
    // engine's left-handed axes that is clockwise on screen. A mirrored object turns them round.
    glFrontFace(glm::determinant(glm::mat3(item.world)) < 0 ? GL_CCW : GL_CW);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
    glUniformMatrix3fv(lit_.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(lit_.Uniform("uMainTexST"), s.scale.x, s.scale.y, s.offset.x, s.offset.y);
    glUniform4fv(lit_.Uniform("uColor"), 1, glm::value_ptr(ToGlm(s.color)));
    glUniform3f(lit_.Uniform("uEmission"), s.emission.r, s.emission.g, s.emission.b);
    glUniform4fv(lit_.Uniform("uTint"), 1, glm::value_ptr(ToGlm(s.tint)));
    glUniform1f(lit_.Uniform("uUnlit"), s.unlit ? 1.0f : 0.0f);
    glUniform1f(lit_.Uniform("uRim"), s.rim);
    const Material* m = r.sharedMaterial.get();
    glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(m ? m->mainTexture() : nullptr));
    const GpuMesh& gpu = cache_.MeshFor(r.mesh);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void MeshPass::DrawOpaque(const SceneDraws& draws, const CameraMatrices& camera, int cullingMask,
                          const Lighting& lighting) {
    items_.clear();
    for (const MeshRenderer* r : draws.meshes) {
        if (!(cullingMask & (1 << r->gameObject().layer))) continue;
        MaterialStyle style = StyleOf(r->sharedMaterial.get());
        if (style.blend != Blend::Opaque) continue;
        glm::mat4 world = WorldMatrix(r->transform());
        items_.push_back({r, world, style, glm::length(glm::vec3(world[3]) - camera.position)});
    }
    // Near to far: hidden pixels fail the depth test before they are shaded.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ApplyBlend(Blend::Opaque);
    Begin(camera, lighting);
    for (const Item& item : items_) DrawItem(item);
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    DrawSprites(draws, camera, cullingMask);
}

void MeshPass::DrawTransparent(const SceneDraws& draws, const CameraMatrices& camera, int cullingMask,
                               const Lighting& lighting) {
    items_.clear();
    for (const MeshRenderer* r : draws.meshes) {
        if (!(cullingMask & (1 << r->gameObject().layer))) continue;
        MaterialStyle style = StyleOf(r->sharedMaterial.get());
        if (style.blend == Blend::Opaque) continue;
        glm::mat4 world = WorldMatrix(r->transform());
        float distance = glm::length(glm::vec3(world[3]) - camera.position);
        items_.push_back({r, world, style, distance});
    }
    if (items_.empty()) return;
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    Begin(camera, lighting);
    for (const Item& item : items_) {
        ApplyBlend(item.style.blend);
        DrawItem(item);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    ApplyBlend(Blend::Opaque);
}

// Sprites are few (flags, signs): one quad each through the effect program.
void MeshPass::DrawSprites(const SceneDraws& draws, const CameraMatrices& camera, int cullingMask) {
    if (draws.sprites.empty()) return;
    effect_.Use();
    glUniformMatrix4fv(effect_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    glUniform4f(effect_.Uniform("uMainTexST"), 1, 1, 0, 0);
    glUniform4f(effect_.Uniform("uColor"), 1, 1, 1, 1);
    glUniform1i(effect_.Uniform("uMainTex"), 0);
    ApplyBlend(Blend::Alpha);
    glDisable(GL_CULL_FACE);
    for (const SpriteRenderer* s : draws.sprites) {
        if (!(cullingMask & (1 << s->gameObject().layer))) continue;
        const Sprite& sprite = *s->sprite;
        Rect uv = sprite.uvRect();
        float w = sprite.rect.width / sprite.pixelsPerUnit, h = sprite.rect.height / sprite.pixelsPerUnit;
        if (w <= 0 || h <= 0) {
            w = sprite.texture ? sprite.texture->width() / sprite.pixelsPerUnit : 1;
            h = sprite.texture ? sprite.texture->height() / sprite.pixelsPerUnit : 1;
        }
        float x0 = -sprite.pivot.x * w, y0 = -sprite.pivot.y * h;
        float u0 = s->flipX ? uv.xMax() : uv.xMin(), u1 = s->flipX ? uv.xMin() : uv.xMax();
        float v0 = s->flipY ? uv.yMax() : uv.yMin(), v1 = s->flipY ? uv.yMin() : uv.yMax();
        glm::mat4 world = WorldMatrix(s->transform());
        Color c = s->color;
        auto vertex = [&](float x, float y, float u, float v) {
            glm::vec4 p = world * glm::vec4(x, y, 0, 1);
            return BatchVertex{p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
        };
        batch_.Quad(vertex(x0, y0, u0, v0), vertex(x0 + w, y0, u1, v0), vertex(x0 + w, y0 + h, u1, v1),
                    vertex(x0, y0 + h, u0, v1));
        glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(sprite.texture));
        batch_.Flush();
        ++drawCalls_;
    }
    ApplyBlend(Blend::Opaque);
}

}  // namespace platform::gl
