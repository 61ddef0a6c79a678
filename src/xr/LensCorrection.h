// LensCorrection: bends the finished image of a 3D camera through the lens-distortion shader, so
// the split-screen view matches the lenses of a phone headset. All of them share one material,
// built with the strengths of whichever component built it last (see OnRenderImage).
#pragma once

#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"
#include "platform/ui/RectTransform.h"

class LensCorrection : public platform::ImageEffect {
public:
    float strengthX = 0.55f;  ///< the shader's "_k"
    float strengthY = 0.55f;  ///< the shader's "_kcube"
    std::string LensCorrectionShader = "Hidden/LensCorrection";  ///< set in the scene
    /// The one material of every LensCorrection; it outlives scene changes.
    static inline std::shared_ptr<platform::Material> LensCorrectionMaterial;
    bool useDistortion = true;  ///< false: the image passes unchanged
    /// The bent picture is scaled up until it covers its whole image (no black rim); the shared
    /// material's "_fill" is set from it at every image, so each camera keeps its own.
    bool fillScreen = false;

    void Start() override;
    void OnDisable() override;
    void OnRenderImage(platform::RenderTexture& source, platform::RenderTexture& destination) override;
    /// No distortion, or strengths of 0 in the material OnRenderImage will use.
    bool LeavesImageUnchanged() const override;
    /// Builds the shared material from this component's strengths, unless there is one.
    void CreateMat();

    /// Where the bent picture's point `uv` (fractions of the image) shows the source image: the
    /// shader's bend, for a pointer to find what is drawn under it.
    static platform::Vector2 Bend(platform::Vector2 uv, float k, float kcube, float aspect, bool fill);
    /// The other way: where the bent picture shows the source image's point `source`.
    static platform::Vector2 Unbend(platform::Vector2 source, float k, float kcube, float aspect, bool fill);
    /// Where on the screen the camera's picture shows what lies at `screenPoint` of its unbent
    /// image (what a pointer must press to find it): moved by the camera's lens when it bends.
    static platform::Vector2 WhereDrawn(const platform::Camera& camera, platform::Vector2 screenPoint);
    /// Where the middle of a UI rectangle is drawn on the screen: a canvas hanging in the world
    /// is seen through its camera's lens; a screen canvas is drawn where it lies.
    static platform::Vector2 WhereDrawn(const platform::RectTransform& rect);

private:
    /// Tells the camera where its bent picture shows the scene (nothing when it is not bent).
    void MapPointer(bool bent);
    /// The strengths differ from those this component last built the material with.
    bool StrengthsChanged() const { return strengthX != initStrengthX || strengthY != initStrengthY; }

    float initStrengthX = 0;
    float initStrengthY = 0;
};
