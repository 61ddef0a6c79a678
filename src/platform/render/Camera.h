// A camera: where the scene is seen from (its object's transform; it looks along +z), how much
// of the screen it covers, how it clears, and the post-processing its image goes through.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Material.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"

namespace platform {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A full-screen pass through a material, applied after the camera's image effects.
struct PostProcessStep {
    std::string name;
    std::shared_ptr<Material> material;  // null: a plain copy
    bool enabled = true;
};

class Camera : public Component {
public:
    /// Drawing order: lower depth first, so a higher depth draws on top.
    float depth = 0;
    /// Viewport in screen fractions. It may reach past the screen's edges: then the camera's
    /// whole view is fitted into the rectangle's on-screen part (a split-screen eye at
    /// (0.5, 0, 1, 1) is a complete view centred in the right half).
    Rect rect{0, 0, 1, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    /// Vertical, degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Bit per layer; only objects on these layers are drawn.
    int cullingMask = ~0;
    /// Draw into this texture instead of the screen (null: the screen).
    std::shared_ptr<RenderTexture> targetTexture;
    /// Applied in order after the ImageEffect components of the camera's object.
    std::vector<PostProcessStep> postProcessing;
    /// Where a point of the finished picture (viewport fractions) shows the scene, for a
    /// post-processing step that moves the picture (a lens); unset: the same point. Screen
    /// points become rays through it, so a pointer finds what is drawn under it.
    std::function<Vector2(Vector2)> pictureToScene;

    /// The first enabled camera (in creation order) on an active object tagged "MainCamera".
    static Camera* main();
    /// Enabled cameras of active objects, by depth (creation order among equals).
    static std::vector<Camera*> allCameras();

    /// The viewport in pixels of the screen (or of the target texture): the on-screen part of `rect`.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    /// Width over height of the viewport.
    float aspect() const;

    /// Screen points are pixels from the lower-left corner of the screen; viewport points are
    /// fractions of this camera's viewport. z of a returned point is the distance along forward.
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    Ray ViewportPointToRay(Vector2 viewportPoint) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector2 ScreenToViewportPoint(Vector2 screen) const;
    Vector2 ViewportToScreenPoint(Vector2 viewport) const;

    /// Runs the image through the image effects and post-processing steps into destination.
    /// Called by the backends once per image; with no steps it is a plain copy.
    void RunPostProcessing(RenderTexture& source, RenderTexture& destination);
    /// Draws this camera at once, outside the frame's own drawing, into its target texture (or
    /// the frame); a disabled camera draws too (captures use cameras of their own this way).
    void Render();
    /// Images this camera produced (post-processing runs included) since it was created.
    long imagesRendered() const { return imagesRendered_; }

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RenderCameraHeadless(Camera& camera);
    RenderTexture& Scratch(int index, const RenderTexture& like);

    long imagesRendered_ = 0;
    std::shared_ptr<RenderTexture> scratch_[2];
    std::shared_ptr<RenderTexture> image_, screen_;  // headless: the drawn image and the screen it lands on
};

namespace Rendering {
/// The headless frame: every camera in depth order produces one (small, blank) image and runs
/// its post-processing. The GL backend does the same with real images.
void RenderHeadless();
/// Set by the GL backend: draws one camera at once (Camera::Render); null: the headless image.
void SetImmediateRenderer(std::function<void(Camera&)> renderer);
void ResetForTests();
}  // namespace Rendering

}  // namespace platform
