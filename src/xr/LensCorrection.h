// LensCorrection: bends the finished image of a 3D camera through the lens-distortion shader, so
// the split-screen view matches the lenses of a phone headset. All of them share one material,
// built with the strengths of whichever component built it last (see OnRenderImage).
#pragma once

#include <memory>
#include <string>

#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"

class LensCorrection : public platform::ImageEffect {
public:
    float strengthX = 0.55f;  ///< the shader's "_k"
    float strengthY = 0.55f;  ///< the shader's "_kcube"
    std::string LensCorrectionShader = "Hidden/LensCorrection";  ///< set in the scene
    /// The one material of every LensCorrection; it outlives scene changes.
    static inline std::shared_ptr<platform::Material> LensCorrectionMaterial;
    bool useDistortion = true;  ///< false: the image passes unchanged

    void Start() override;
    void OnRenderImage(platform::RenderTexture& source, platform::RenderTexture& destination) override;
    /// No distortion, or strengths of 0 in the material OnRenderImage will use.
    bool LeavesImageUnchanged() const override;
    /// Builds the shared material from this component's strengths, unless there is one.
    void CreateMat();

private:
    /// The strengths differ from those this component last built the material with.
    bool StrengthsChanged() const { return strengthX != initStrengthX || strengthY != initStrengthY; }

    float initStrengthX = 0;
    float initStrengthY = 0;
};
