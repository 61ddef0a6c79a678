// A material: a shader name and its named parameters (colours, floats, textures with offset and
// scale), e.g. "_Color", "_TintColor", "_MainTex", "_EmissionColor", "_k", "_kcube".
// Materials are shared assets held by shared_ptr; a renderer makes its own copy on demand.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Texture.h"

namespace platform {

/// Asset flags: DontSave keeps an asset out of scene saves and alive across asset clean-ups.
enum HideFlags : unsigned { HideFlagsNone = 0, DontSave = 1 };

class Material {
public:
    explicit Material(std::string shaderName = "Standard");
    static std::shared_ptr<Material> Create(std::string shaderName);
    /// A copy with its own parameters (named "<name> (Instance)").
    static std::shared_ptr<Material> Instance(const Material& source);

    std::string name;
    std::string shader;
    unsigned hideFlags = HideFlagsNone;
    int renderQueue = -1;  // -1: the shader's own

    /// Unset colours read as white, unset floats as 0, offsets as (0,0), scales as (1,1).
    void SetColor(const std::string& property, Color c) { colors_[property] = c; }
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    float GetFloat(const std::string& property) const;
    void SetInt(const std::string& property, int v) { SetFloat(property, static_cast<float>(v)); }
    void SetTexture(const std::string& property, std::shared_ptr<Texture> t) { textures_[property].texture = std::move(t); }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset) { textures_[property].offset = offset; }
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 scale) { textures_[property].scale = scale; }
    Vector2 GetTextureScale(const std::string& property) const;
    /// True when the property was set as any kind.
    bool HasProperty(const std::string& property) const;

    /// Shorthands for "_Color", "_MainTex" and its offset.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, TextureSlot>& textures() const { return textures_; }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, TextureSlot> textures_;
};

/// The radial lens distortion a full-screen copy applies: "_k" bends by the square of the
/// distance from the centre, "_kcube" by its cube.
struct LensStep {
    float k = 0;
    float kcube = 0;
    float fill = 0;  // "_fill" 1: the bent picture is scaled to cover the whole image (no rim)
};

/// What a full-screen copy through `m` is: a lens step for a lens material (one with "_k" or
/// "_kcube", or a shader named "…Lens…") of some strength; nothing, a plain copy, for every
/// other material and for a lens of no strength.
std::optional<LensStep> LensStepOf(const Material& m);

}  // namespace platform
