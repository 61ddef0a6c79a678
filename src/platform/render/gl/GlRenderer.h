// The OpenGL renderer: every camera by depth into the frame image (with its viewport, clear
// mode, post-processing), then the screen-space UI, then the frame shown on the window.
// Needs a current OpenGL 3.3 core context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/EffectPass.h"
#include "platform/render/gl/GlowPass.h"
#include "platform/render/gl/GpuCache.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/SceneDraws.h"
#include "platform/render/gl/SkyPass.h"

namespace platform {
class Camera;
class RenderTexture;
}

namespace platform::gl {

class UiPass;

/// A picture read back from the GPU: RGBA, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    /// Pixel (x, y) from the top-left corner, as 0xRRGGBB.
    std::uint32_t Rgb(int x, int y) const;
};

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    long triangles = 0;   ///< of the meshes, over every camera
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws the frame at the drawable's size in pixels and copies it to the window's framebuffer.
    void RenderFrame(int width, int height);
    /// The last drawn frame, as the window shows it.
    Image ReadFrame();
    const FrameStats& stats() const { return stats_; }

    SkyPalette sky;
    /// Fog toward the horizon colour, per world unit (0 none).
    float fogDensity = 0.0025f;
    /// How much of the blurred bright parts is added back over the 3D image (0: no glow), and
    /// the brightness (0..1 of the strongest channel) above which a pixel glows.
    float glowStrength = 0.9f;
    float glowThreshold = 0.6f;
    /// A font file for UI text (DejaVu Sans unless a setting names another).
    void SetFontPath(const std::string& path);

private:
    struct CameraImages {
        std::shared_ptr<RenderTexture> source, destination;
        long lastFrame = 0;
    };
    /// While a camera's post-processing runs: its destination stands for this box of the output,
    /// and so does its source while `sourceInOutput` (the camera was drawn straight in).
    struct CameraOutput {
        const RenderTexture* source = nullptr;
        const RenderTexture* destination = nullptr;
        const RenderTarget* target = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        bool sourceInOutput = true;
    };
    struct TargetEntry {
        std::unique_ptr<RenderTarget> target;
        long lastFrame = 0;
    };

    void PrepareScene();
    void RenderCameraNow(Camera& camera);
    void ReadPixels(const RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba);
    void RenderCamera(Camera& camera, const RenderTarget& output);
    void DrawCameraContents(Camera& camera, const CameraMatrices& matrices, bool drawSky, int width, int height);
    bool HasPostProcessing(const Camera& camera) const;
    bool StepsLeaveImageUnchanged(const Camera& camera) const;
    void CopyFromOutput(const RenderTarget& into);
    RenderTarget& TargetFor(const RenderTexture& texture);
    void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material);
    void CopyImage(GLuint texture, const ShaderProgram* through = nullptr);
    /// Draws the lens steps still waiting for the last pass that overlap `box` (all: none given)
    /// into the frame image, for what comes next there to draw over or read them.
    void DrawWaitingLenses(const int* box = nullptr);
    /// The frame as the window shows it, in an image of its own (made when first asked for).
    const RenderTarget& Finished();
    void Sweep();

    GpuCache cache_;
    SkyPass skyPass_;
    GlowPass glowPass_;
    MeshPass meshPass_;
    EffectPass effectPass_;
    std::unique_ptr<UiPass> uiPass_;
    ShaderProgram blit_, lens_;
    GLuint emptyVao_ = 0;
    RenderTarget frame_;     ///< the 3D image; the last pass adds the glow and the lenses
    RenderTarget finished_;  ///< the frame as shown, for readers, as of finishedFrame_
    long finishedFrame_ = -1;
    std::vector<LensView> waitingLenses_, frameLenses_;
    bool glowBuilt_ = false;
    bool drawing_ = false;   ///< within RenderFrame
    SceneDraws draws_;
    Lighting lighting_;
    std::unordered_map<const Camera*, CameraImages> cameraImages_;
    std::unordered_map<const RenderTexture*, TargetEntry> targets_;
    CameraOutput cameraOutput_;
    FrameStats stats_;
    long frame_index_ = 0;
};

}  // namespace platform::gl
