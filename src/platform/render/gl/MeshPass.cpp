/*
 * Draws the scene's meshes and sprites in two stages. Prepare runs first and sorts the frame's
 * meshes into opaque and transparent items; for each camera, DrawOpaque and DrawTransparent then
 * filter their list into the shared visible_, sort it by distance and draw it. Items point into
 * the GpuCache and at the renderers, and visible_ points into the item lists, so none of these may
 * change between Prepare and the last draw. The draw counters add up until they are taken.
 */
#include "platform/render/gl/MeshPass.h"

#include <algorithm>
#include <cmath>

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
            // The alpha channel has its own factors so that it gathers coverage: 0.5 drawn over
            // 0.5 gives 0.5 + 0.5 × 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Additive:
            glEnable(GL_BLEND);
            // Adds the colour weighted by its alpha and leaves the alpha already in the image as
            // it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

namespace {

// The six planes of the camera's view volume (inside where a·p + d ≥ 0), from its matrix.
struct Frustum {
    // xyz is the unit normal pointing inward, w the offset d.
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        // glm indexes by column first, so a row is gathered across the four columns. A point is
        // inside when -w ≤ x, y, z ≤ w in clip space, and each of those six tests is row3 plus or
        // minus another row.
        const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]}, row1{m[0][1], m[1][1], m[2][1], m[3][1]};
        const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]}, row3{m[0][3], m[1][3], m[2][3], m[3][3]};
        const glm::vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
        // Unit normals turn the plane test into a distance in world units, which Touches can
        // compare with a radius.
        for (int i = 0; i < 6; ++i) planes[i] = raw[i] / glm::length(glm::vec3(raw[i]));
    }

    // Rejects a sphere only when it lies wholly behind one plane. One near a corner of the volume
    // may pass while out of view, which costs a draw but loses nothing visible.
    bool Touches(glm::vec3 centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

}  // namespace

MeshPass::MeshPass(GpuCache& cache)
    : cache_(cache),
      lit_("lit", shaders::kLitVertex, shaders::kLitFragment),
      effect_("sprite", shaders::kEffectVertex, shaders::kEffectFragment) {
    // The locations are looked up once here instead of for every draw. The list fills Locations by
    // position, so its order must match the members'.
    at_ = {lit_.Uniform("uModel"),    lit_.Uniform("uViewProj"),   lit_.Uniform("uNormalMatrix"),
           lit_.Uniform("uMainTexST"), lit_.Uniform("uColor"),      lit_.Uniform("uEmission"),
           lit_.Uniform("uTint"),      lit_.Uniform("uLightDir"),   lit_.Uniform("uLightColor"),
           lit_.Uniform("uAmbient"),   lit_.Uniform("uCameraPos"),  lit_.Uniform("uUnlit"),
           lit_.Uniform("uRim"),       lit_.Uniform("uFogColor"),   lit_.Uniform("uFogDensity"),
           lit_.Uniform("uMainTex")};
}

// Returns the count and sets it back to zero, so each call covers only the draws since the one
// before.
int MeshPass::TakeDrawCalls() { return std::exchange(drawCalls_, 0); }

long MeshPass::TakeTriangles() { return std::exchange(triangles_, 0); }

// The meshes in `draws` must not be null, as MeshFor dereferences them.
void MeshPass::Prepare(const SceneDraws& draws) {
    opaque_.clear();
    transparent_.clear();
    for (const MeshRenderer* r : draws.meshes) {
        const glm::mat4 world = WorldMatrix(r->transform());
        const glm::mat3 linear(world);
        const GpuMesh& gpu = cache_.MeshFor(r->mesh);
        // The longest axis of the matrix scales the radius, so the sphere still encloses an
        // unevenly scaled mesh: scales of 2, 1 and 3 give 3.
        const float scale = std::sqrt(std::max({glm::dot(linear[0], linear[0]), glm::dot(linear[1], linear[1]),
                                                glm::dot(linear[2], linear[2])}));
        // Filled by position, in the order of Item's members. The inverse transpose keeps normals
        // perpendicular to their surfaces under uneven scaling, and a negative determinant means
        // the object is mirrored.
        Item item{r,
                  &gpu,
                  r->lighterMesh ? &cache_.MeshFor(r->lighterMesh) : nullptr,
                  r->lighterBelowPixels,
                  world,
                  glm::transpose(glm::inverse(linear)),
                  glm::determinant(linear) < 0,
                  StyleOf(r->sharedMaterial.get()),
                  r->gameObject().layer,
                  glm::vec3(world * glm::vec4(gpu.centre[0], gpu.centre[1], gpu.centre[2], 1.0f)),
                  gpu.radius * scale};
        (item.style.blend == Blend::Opaque ? opaque_ : transparent_).push_back(item);
    }
}

// What the camera's mask lets through and its view volume touches, with the distance to each
// and the mesh to draw: the lighter one where the bounds come out smaller on screen than its limit.
void MeshPass::CollectVisible(const std::vector<Item>& items, const CameraMatrices& camera, int viewportHeight,
                              int cullingMask) {
    visible_.clear();
    const Frustum frustum(camera.viewProjection);
    // This element feeds view depth into clip w: it is non-zero in a perspective projection and
    // zero in an orthographic one.
    const bool perspective = camera.projection[2][3] != 0;
    // Pixels covered by one unit at depth 1: a 90° vertical field of view has a factor of 1, so a
    // viewport 1080 high gives 540.
    const float pixelsPerUnit = camera.projection[1][1] * 0.5f * static_cast<float>(viewportHeight);
    for (const Item& item : items) {
        // Layer 3 is tested against bit 8 of the mask.
        if (!(cullingMask & (1 << item.layer)) || !frustum.Touches(item.centre, item.radius)) continue;
        const GpuMesh* gpu = item.gpu;
        if (item.lighter) {
            // An orthographic size does not change with distance, so a depth of 1 leaves the
            // division without effect.
            const float depth = perspective ? glm::dot(item.centre - camera.position, camera.forward) : 1.0f;
            // With 540 pixels per unit, a radius of 1 at depth 54 comes to 10 pixels, so a limit
            // of 12 picks the lighter mesh and a limit of 10 keeps the full one. Requiring the
            // depth to exceed the radius keeps the full mesh when the camera is inside or beside
            // the sphere, and avoids dividing by zero or a negative depth.
            if (depth > item.radius && item.radius * pixelsPerUnit / depth < item.lighterBelowPixels) gpu = item.lighter;
        }
        // The distance runs to the object's origin, not to its sphere's centre, and serves only
        // for sorting.
        visible_.push_back({&item, gpu, glm::length(glm::vec3(item.world[3]) - camera.position)});
    }
}

// Sets the uniforms the following DrawItem calls share. Use comes first because glUniform writes
// to the program in use.
void MeshPass::Begin(const CameraMatrices& camera, const Lighting& lighting) {
    lit_.Use();
    glUniformMatrix4fv(at_.viewProj, 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    glUniform3fv(at_.lightDir, 1, glm::value_ptr(lighting.toLight));
    glUniform3fv(at_.lightColor, 1, glm::value_ptr(lighting.color));
    glUniform3fv(at_.ambient, 1, glm::value_ptr(lighting.ambient));
    glUniform3fv(at_.cameraPos, 1, glm::value_ptr(camera.position));
    glUniform3fv(at_.fogColor, 1, glm::value_ptr(lighting.fogColor));
    glUniform1f(at_.fogDensity, lighting.fogDensity);
    glUniform1i(at_.mainTex, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Expects Begin to have run. It leaves the vertex array bound and the front face as the last item
// needed it, so the callers reset both after their loop.
void MeshPass::DrawItem(const Visible& visible) {
    const Item& item = *visible.item;
    const MaterialStyle& s = item.style;
    glUniformMatrix4fv(at_.model, 1, GL_FALSE, glm::value_ptr(item.world));
    // Meshes wind their triangles by the right-hand rule around the outward normal; in the
    // engine's left-handed axes that is clockwise on screen. A mirrored object turns them round.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    glUniformMatrix3fv(at_.normalMatrix, 1, GL_FALSE, glm::value_ptr(item.normalMatrix));
    glUniform4f(at_.mainTexST, s.scale.x, s.scale.y, s.offset.x, s.offset.y);
    glUniform4fv(at_.color, 1, glm::value_ptr(ToGlm(s.color)));
    glUniform3f(at_.emission, s.emission.r, s.emission.g, s.emission.b);
    glUniform4fv(at_.tint, 1, glm::value_ptr(ToGlm(s.tint)));
    glUniform1f(at_.unlit, s.unlit ? 1.0f : 0.0f);
    glUniform1f(at_.rim, s.rim);
    const Material* m = item.renderer->sharedMaterial.get();
    // TextureFor may upload and bind a texture itself, but it runs as an argument, before this
    // bind. Without a material or texture it gives the white one.
    glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(m ? m->mainTexture() : nullptr));
    glBindVertexArray(visible.gpu->vao);
    glDrawElements(GL_TRIANGLES, visible.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    triangles_ += visible.gpu->indexCount / 3;
}

void MeshPass::DrawOpaque(const SceneDraws& draws, const CameraMatrices& camera, int viewportHeight, int cullingMask,
                          const Lighting& lighting) {
    // Replaces the previous contents of visible_, which both stages share.
    CollectVisible(opaque_, camera, viewportHeight, cullingMask);
    // Near to far: hidden pixels fail the depth test before they are shaded.
    std::stable_sort(visible_.begin(), visible_.end(),
                     [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ApplyBlend(Blend::Opaque);
    Begin(camera, lighting);
    for (const Visible& v : visible_) DrawItem(v);
    glBindVertexArray(0);
    // Back to GL's default winding, since the last item may have left either one.
    glFrontFace(GL_CCW);
    // Sprites blend, so they follow the opaque meshes and come before the transparent ones; they
    // still test and write depth.
    DrawSprites(draws, camera, cullingMask);
}

void MeshPass::DrawTransparent(const CameraMatrices& camera, int viewportHeight, int cullingMask,
                               const Lighting& lighting) {
    CollectVisible(transparent_, camera, viewportHeight, cullingMask);
    // Returns before any GL state has been touched.
    if (visible_.empty()) return;
    std::stable_sort(visible_.begin(), visible_.end(),
                     [](const Visible& a, const Visible& b) { return a.distance > b.distance; });
    glEnable(GL_DEPTH_TEST);
    // The depth test still hides what lies behind opaque meshes, but without depth writes one
    // transparent surface cannot hide another.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    Begin(camera, lighting);
    for (const Visible& v : visible_) {
        // Set per item, because alpha-blended and additive meshes are mixed in one order by
        // distance.
        ApplyBlend(v.item->style.blend);
        DrawItem(v);
    }
    glBindVertexArray(0);
    // The mask also governs glClear, so leaving it off would keep the next depth clear from
    // working.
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
    // A sprite shows from both sides, and a mirrored transform cannot make it vanish.
    glDisable(GL_CULL_FACE);
    for (const SpriteRenderer* s : draws.sprites) {
        if (!(cullingMask & (1 << s->gameObject().layer))) continue;
        const Sprite& sprite = *s->sprite;
        Rect uv = sprite.uvRect();
        // A rectangle 64 pixels wide at 32 pixels per unit is 2 units wide.
        float w = sprite.rect.width / sprite.pixelsPerUnit, h = sprite.rect.height / sprite.pixelsPerUnit;
        // An empty rectangle falls back to the whole texture's size, or to 1 × 1 unit without a
        // texture.
        if (w <= 0 || h <= 0) {
            w = sprite.texture ? sprite.texture->width() / sprite.pixelsPerUnit : 1;
            h = sprite.texture ? sprite.texture->height() / sprite.pixelsPerUnit : 1;
        }
        // The pivot is a fraction of the size and lands on the object's origin: 0.5 with a width
        // of 2 spans -1 to 1.
        float x0 = -sprite.pivot.x * w, y0 = -sprite.pivot.y * h;
        // Flipping swaps the texture's edges and not the corners, so the quad stays in place
        // around its pivot.
        float u0 = s->flipX ? uv.xMax() : uv.xMin(), u1 = s->flipX ? uv.xMin() : uv.xMax();
        float v0 = s->flipY ? uv.yMax() : uv.yMin(), v1 = s->flipY ? uv.yMin() : uv.yMax();
        glm::mat4 world = WorldMatrix(s->transform());
        Color c = s->color;
        auto vertex = [&](float x, float y, float u, float v) {
            // Corners go into the batch already in world space, so the program needs only the
            // view-projection matrix.
            glm::vec4 p = world * glm::vec4(x, y, 0, 1);
            return BatchVertex{p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
        };
        batch_.Quad(vertex(x0, y0, u0, v0), vertex(x0 + w, y0, u1, v0), vertex(x0 + w, y0 + h, u1, v1),
                    vertex(x0, y0 + h, u0, v1));
        glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(sprite.texture));
        // Flushed for each sprite because the next may need another texture.
        batch_.Flush();
        ++drawCalls_;
    }
    ApplyBlend(Blend::Opaque);
}

}  // namespace platform::gl
