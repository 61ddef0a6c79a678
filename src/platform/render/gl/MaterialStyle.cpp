/*
 * Turns a material's shader name, render queue and properties into the blend and shader values
 * that MeshPass stores with each mesh.
 */
#include "platform/render/gl/MaterialStyle.h"

#include <string>

#include "platform/render/Material.h"

namespace platform::gl {
namespace {

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

MaterialStyle StyleOf(const Material* m) {
    MaterialStyle s;
    if (!m) return s;
    const std::string& shader = m->shader;
    s.color = m->GetColor("_Color");
    const bool additive = Has(shader, "Additive");
    const bool particles = Has(shader, "Particles");
    // "Unlit" has to start the name, while the other words count anywhere in it.
    s.unlit = shader.rfind("Unlit", 0) == 0 || particles || additive || Has(shader, "Sprites") || Has(shader, "UI/");
    // Additive is tested first because "Particles/Additive" also matches Particles and would
    // otherwise get alpha blending.
    if (additive) s.blend = Blend::Additive;
    else if (particles || Has(shader, "Transparent") || Has(shader, "Fade") || m->renderQueue >= 3000 || s.color.a < 0.999f)
        s.blend = Blend::Alpha;
    // Emission, tint and rim keep the struct's defaults when the material lacks the property.
    if (m->HasProperty("_EmissionColor")) s.emission = m->GetColor("_EmissionColor");
    if (m->HasProperty("_TintColor")) s.tint = m->GetColor("_TintColor");
    if (m->HasProperty("_Rim")) s.rim = m->GetFloat("_Rim");
    s.offset = m->GetTextureOffset("_MainTex");
    s.scale = m->GetTextureScale("_MainTex");
    return s;
}

}  // namespace platform::gl
