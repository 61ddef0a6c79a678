/*
 * Makes a new material per call but shares the textures: Warp extends Lit, and Arc extends Glow,
 * with stripes and a tiling.
 */
#include "content/Looks.h"

#include "platform/render/Texture.h"

using namespace platform;

namespace zentara::Looks {
namespace {

// The static holds one texture for the whole run, so editing its pixels would change all materials
// made by Warp.
std::shared_ptr<Texture2D> WarpStripes() {
    static auto texture = Texture2D::Stripes(8, 64, 4, Color::white(), Color{0.55f, 0.75f, 0.8f, 1});
    return texture;
}

std::shared_ptr<Texture2D> ArcBands() {
    static auto texture = Texture2D::Stripes(64, 8, 2, Color::white(), Color{0.2f, 0.2f, 0.3f, 1});
    return texture;
}

}  // namespace

std::shared_ptr<Material> Lit(Color color, Color glow, float rim) {
    auto m = Material::Create("Standard");
    m->SetColor("_Color", color);
    m->SetColor("_EmissionColor", glow);
    m->SetFloat("_Rim", rim);
    return m;
}

std::shared_ptr<Material> Warp(Color color, Color glow) {
    auto m = Lit(color, glow, 0.5f);
    // Set explicitly at zero alpha, so an animation has a defined colour to start from.
    m->SetColor("_TintColor", Color{0, 1, 1, 0});
    m->SetMainTexture(WarpStripes());
    m->SetTextureScale("_MainTex", {1, 4});
    return m;
}

std::shared_ptr<Material> Glow(Color color) {
    auto m = Material::Create("Particles/Additive");
    m->SetColor("_Color", color);
    return m;
}

std::shared_ptr<Material> Arc(Color color) {
    auto m = Glow(color);
    m->SetMainTexture(ArcBands());
    // Repeats the bands six times along the first texture axis and once across the other.
    m->SetTextureScale("_MainTex", {6, 1});
    return m;
}

}  // namespace zentara::Looks
