/*
 * Looks up a material's named parameters, with a default for a missing name, makes new or copied
 * materials, and reads a lens step out of the parameters. The getters use find rather than
 * operator[], so reading adds no entry and HasProperty can still tell set from unset.
 */
#include "platform/render/Material.h"

namespace platform {

// The class declares name before shader, so the argument is copied before it is moved from.
Material::Material(std::string shaderName) : name(shaderName), shader(std::move(shaderName)) {}

std::shared_ptr<Material> Material::Create(std::string shaderName) {
    return std::make_shared<Material>(std::move(shaderName));
}

std::shared_ptr<Material> Material::Instance(const Material& source) {
    // The parameter maps are duplicated, but their texture pointers still refer to the same
    // textures.
    auto copy = std::make_shared<Material>(source);
    copy->name = source.name + " (Instance)";
    return copy;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    // Also null for a slot that only had its offset or scale set.
    return it == textures_.end() ? nullptr : it->second.texture;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2{0, 0} : it->second.offset;
}

Vector2 Material::GetTextureScale(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}

bool Material::HasProperty(const std::string& property) const {
    return colors_.count(property) || floats_.count(property) || textures_.count(property);
}

std::optional<LensStep> LensStepOf(const Material& m) {
    const bool lens = m.HasProperty("_k") || m.HasProperty("_kcube") || m.shader.find("Lens") != std::string::npos;
    const LensStep step{m.GetFloat("_k"), m.GetFloat("_kcube"), m.HasProperty("_fill") ? m.GetFloat("_fill") : 0.0f};
    // A lens shader with neither strength set reads 0 and 0 and gives nothing; "_k" 0.2 alone
    // gives {0.2, 0, 0}.
    if (!lens || (step.k == 0 && step.kcube == 0)) return std::nullopt;
    return step;
}

}  // namespace platform
