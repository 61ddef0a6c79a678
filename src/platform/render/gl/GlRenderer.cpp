#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "platform/device/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/UiPass.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/scene/Transform.h"

namespace platform::gl {
namespace {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Rounds the edges rather than the size, so neighbours meet without a gap: a width of 101 split at
// 50.5 gives boxes of 51 and 50.
PixelBox Round(Rect r) {
    int x0 = static_cast<int>(std::lround(r.xMin())), y0 = static_cast<int>(std::lround(r.yMin()));
    int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Without overlap the size comes out negative: x 120 against a width of 100 gives -20.
// PixelBox::empty() counts that as empty.
PixelBox Intersect(PixelBox a, int width, int height) {
    int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    int x1 = std::min(a.x + a.width, width), y1 = std::min(a.y + a.height, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Packs a pixel as 0xRRGGBB and drops alpha. The coordinates must lie inside the image; in one
// from ReadFrame, row 0 is the top.
std::uint32_t Image::Rgb(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

GlRenderer::GlRenderer()
    : meshPass_(cache_),
      effectPass_(cache_),
      uiPass_(std::make_unique<UiPass>(cache_)),
      blit_("blit", shaders::kBlitVertex, shaders::kBlitFragment),
      lens_("lens", shaders::kBlitVertex, shaders::kLensFragment) {
    // CopyImage draws without vertex buffers, but a core profile still wants a vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    // Only looks up: a render texture without a target gives 0 and none is created. The cast
    // requires that the texture passed in really is a RenderTexture.
    cache_.renderTextureImage = [this](const Texture& t) -> GLuint {
        auto it = targets_.find(static_cast<const RenderTexture*>(&t));
        return it == targets_.end() ? 0 : it->second.target->colorTexture();
    };
    Graphics::SetBlitter([this](const RenderTexture& source, RenderTexture& destination, const Material* material) {
        Blit(source, destination, material);
    });
    FrameCapture::SetReader([this](const RenderTexture* source, int x, int y, int w, int h, std::vector<std::uint8_t>& rgba) {
        ReadPixels(source, x, y, w, h, rgba);
    });
    Rendering::SetImmediateRenderer([this](Camera& camera) { RenderCameraNow(camera); });
}

// The hooks captured this, so they are cleared before the members they use are destroyed.
GlRenderer::~GlRenderer() {
    Rendering::SetImmediateRenderer(nullptr);
    FrameCapture::SetReader(nullptr);
    Graphics::SetBlitter(nullptr);
    glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderer::SetFontPath(const std::string& path) { uiPass_->SetFontPath(path); }

void GlRenderer::RenderFrame(int width, int height) {
    ++frame_index_;
    drawing_ = true;
    stats_ = {};
    frame_.Ensure(width, height);
    frame_.Bind();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    PrepareScene();
    // An overlay that has the screen is all there is to see: no camera draws under it.
    const bool taken = ScreenTakeover::active();
    for (Camera* camera : taken ? std::vector<Camera*>{} : Camera::allCameras()) {
        if (camera->targetTexture) {
            RenderTarget& target = TargetFor(*camera->targetTexture);
            RenderCamera(*camera, target);
            camera->targetTexture->written = true;
        } else {
            RenderCamera(*camera, frame_);
        }
    }

    // The last pass: the frame, its waiting lenses and the glow straight into the window, the
    // screen's UI over them.
    frameLenses_ = std::move(waitingLenses_);
    waitingLenses_.clear();
    glowBuilt_ = glowStrength > 0 && stats_.cameras > 0;
    if (glowBuilt_) glowPass_.Build(frame_, glowThreshold, frameLenses_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glowPass_.Compose(frame_, frameLenses_, glowBuilt_, glowStrength);
    uiPass_->DrawScreenCanvases(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawing_ = false;

    stats_.drawCalls = meshPass_.TakeDrawCalls() + effectPass_.TakeDrawCalls() + uiPass_->TakeDrawCalls();
    stats_.triangles = meshPass_.TakeTriangles();
    if (frame_index_ % 300 == 0) Sweep();
}

void GlRenderer::PrepareScene() {
    draws_.Collect();
    meshPass_.Prepare(draws_);
    if (draws_.light) {
        const Light& l = *draws_.light;
        // The light shines along its forward axis; shading wants the direction back towards it.
        lighting_.toLight = -ToGlm(l.transform().forward());
        lighting_.color = glm::vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
    } else {
        // Without a light in the scene a fixed one stands in, so objects do not fall back to
        // ambient alone.
        lighting_.toLight = glm::normalize(glm::vec3(0.3f, 0.8f, -0.5f));
        lighting_.color = glm::vec3(0.9f);
    }
    lighting_.ambient = {Light::ambientLight.r, Light::ambientLight.g, Light::ambientLight.b};
    lighting_.fogColor = {sky.horizon.r, sky.horizon.g, sky.horizon.b};
    lighting_.fogDensity = fogDensity;
}

// A capture draws a camera between frames: into its target texture, or over the last frame.
void GlRenderer::RenderCameraNow(Camera& camera) {
    PrepareScene();
    if (camera.targetTexture) {
        RenderCamera(camera, TargetFor(*camera.targetTexture));
        camera.targetTexture->written = true;
    } else if (frame_.width() > 0) {
        // Over the frame as it was shown.
        RenderCamera(camera, Finished());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawWaitingLenses(const int* box) {
    if (waitingLenses_.empty()) return;
    std::vector<LensView> still;
    for (const LensView& lens : waitingLenses_) {
        const bool overlaps = !box || (lens.x < box[0] + box[2] && box[0] < lens.x + lens.width &&
                                       lens.y < box[1] + box[3] && box[1] < lens.y + lens.height);
        if (!overlaps) {
            still.push_back(lens);
            continue;
        }
        frame_.Bind();
        glViewport(lens.x, lens.y, lens.width, lens.height);
        lens_.Use();
        glUniform1f(lens_.Uniform("uK"), lens.k);
        glUniform1f(lens_.Uniform("uKcube"), lens.kcube);
        glUniform1f(lens_.Uniform("uAspect"), static_cast<float>(lens.width) / std::max(1, lens.height));
        glUniform1f(lens_.Uniform("uFill"), lens.fill);
        CopyImage(lens.source, &lens_);
    }
    waitingLenses_ = std::move(still);
}

const RenderTarget& GlRenderer::Finished() {
    if (drawing_ || frame_.width() <= 0) {
        DrawWaitingLenses();  // asked while the frame is drawn: what there is of it so far
        return frame_;
    }
    if (finishedFrame_ == frame_index_) return finished_;
    finishedFrame_ = frame_index_;
    finished_.Ensure(frame_.width(), frame_.height());
    finished_.Bind();
    glowPass_.Compose(frame_, frameLenses_, glowBuilt_, glowStrength);
    uiPass_->DrawScreenCanvases(frame_.width(), frame_.height());
    uiPass_->TakeDrawCalls();  // drawn again for a reader, not part of the next frame
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return finished_;
}

bool GlRenderer::HasPostProcessing(const Camera& camera) const {
    for (const PostProcessStep& step : camera.postProcessing)
        if (step.enabled) return true;
    for (ImageEffect* effect : camera.gameObject().GetComponents<ImageEffect>())
        if (effect->enabled()) return true;
    return false;
}

// The camera's whole view is fitted into the on-screen part of its rectangle (pixelRect), with
// that part's aspect: a split-screen eye at (0.5, 0, 1, 1) is a complete view centred in the
// right half, where a headset's lens sits over it.
void GlRenderer::RenderCamera(Camera& camera, const RenderTarget& output) {
    const PixelBox full = Round(camera.pixelRect());
    const PixelBox visible = Intersect(full, output.width(), output.height());
    if (full.empty() || visible.empty()) return;
    if (&output == &frame_) {
        const int box[4] = {visible.x, visible.y, visible.width, visible.height};
        DrawWaitingLenses(box);
    }
    ++stats_.cameras;
    const CameraMatrices matrices = MatricesOf(camera, static_cast<float>(full.width) / full.height);
    const bool sky = camera.clearFlags == CameraClearFlags::Skybox;

    const bool steps = HasPostProcessing(camera);
    const bool straightIn = !steps || StepsLeaveImageUnchanged(camera);
    if (straightIn) {
        output.Bind();
        glViewport(full.x, full.y, full.width, full.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(visible.x, visible.y, visible.width, visible.height);
        DrawCameraContents(camera, matrices, sky, full.width, full.height);
        glDisable(GL_SCISSOR_TEST);
        if (!steps) return;
    }

    // With post-processing the steps work on exactly what will be seen (a lens bends around the
    // centre of its half): the camera's visible part. The last step draws straight into it.
    CameraImages& images = cameraImages_[&camera];
    images.lastFrame = frame_index_;
    if (!images.source || images.source->width() != visible.width || images.source->height() != visible.height) {
        images.source = RenderTexture::Create(visible.width, visible.height);
        images.destination = RenderTexture::Create(visible.width, visible.height);
    }
    cameraOutput_ = {images.source.get(), images.destination.get(), &output, visible.x, visible.y,
                     visible.width, visible.height};
    if (!straightIn) {
        RenderTarget& source = TargetFor(*images.source);
        if (camera.clearFlags == CameraClearFlags::Depth || camera.clearFlags == CameraClearFlags::Nothing)
            CopyFromOutput(source);  // what lies below shows through a camera that keeps the colour
        source.Bind();
        glViewport(full.x - visible.x, full.y - visible.y, full.width, full.height);
        DrawCameraContents(camera, matrices, sky, full.width, full.height);
        cameraOutput_.sourceInOutput = false;
    }
    images.source->written = true;
    camera.RunPostProcessing(*images.source, *images.destination);
    cameraOutput_ = {};
}

// Steps that pass the image on as it is let the camera draw straight into its output.
bool GlRenderer::StepsLeaveImageUnchanged(const Camera& camera) const {
    for (const PostProcessStep& step : camera.postProcessing)
        if (step.enabled && step.material && LensStepOf(*step.material)) return false;
    for (ImageEffect* effect : camera.gameObject().GetComponents<ImageEffect>())
        if (effect->isActiveAndEnabled() && !effect->LeavesImageUnchanged()) return false;
    return true;
}

void GlRenderer::CopyFromOutput(const RenderTarget& into) {
    const CameraOutput& o = cameraOutput_;
    if (o.target == &frame_) {
        const int box[4] = {o.x, o.y, o.width, o.height};
        DrawWaitingLenses(box);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, o.target->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into.framebuffer());
    glBlitFramebuffer(o.x, o.y, o.x + o.width, o.y + o.height, 0, 0, o.width, o.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlRenderer::DrawCameraContents(Camera& camera, const CameraMatrices& matrices, bool drawSky, int width, int height) {
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // Colour is left alone because the sky is painted further down.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor: {
            Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // Opaque meshes come first, then the sky, then transparent meshes, which need the finished
    // background to blend over.
    meshPass_.DrawOpaque(draws_, matrices, height, camera.cullingMask, lighting_);
    if (drawSky) skyPass_.Draw(matrices, sky);
    meshPass_.DrawTransparent(matrices, height, camera.cullingMask, lighting_);
    // Ribbons, billboards and canvases are drawn whichever way they face.
    glDisable(GL_CULL_FACE);
    effectPass_.Draw(draws_, matrices, camera.cullingMask);
    uiPass_->DrawWorldCanvases(matrices.viewProjection, camera.cullingMask);
    uiPass_->DrawCameraCanvases(width, height, camera.cullingMask);
}

// Finds or creates the GPU side of a render texture, keyed by its address. Each call renews the
// frame stamp that keeps the entry from being swept.
RenderTarget& GlRenderer::TargetFor(const RenderTexture& texture) {
    TargetEntry& entry = targets_[&texture];
    entry.lastFrame = frame_index_;
    const bool fresh = !entry.target;
    if (fresh) entry.target = std::make_unique<RenderTarget>();
    // Compared before Ensure, which brings the target to the new size and would hide the
    // difference.
    const bool resized = entry.target->width() != texture.width() || entry.target->height() != texture.height();
    entry.target->Ensure(texture.width(), texture.height());
    // CPU pixels are uploaded only to a new or resized target; doing it on each call would
    // overwrite what has since been drawn there.
    if ((fresh || resized) && !texture.pixels().empty()) {
        // A render texture filled on the CPU starts its GPU life with those pixels.
        glBindTexture(GL_TEXTURE_2D, entry.target->colorTexture());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.pixels().data());
    }
    return *entry.target;
}

// The caller binds the destination and sets the viewport first, and sets any uniforms of the
// program passed in. Depth test, blending, culling and scissor are left off afterwards.
void GlRenderer::CopyImage(GLuint texture, const ShaderProgram* through) {
    const ShaderProgram& program = through ? *through : blit_;
    program.Use();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// While a camera's steps run, its destination is its part of the output, and so is its source
// when the camera was drawn straight in: such an image is copied out only when a step needs it
// apart, and a plain copy of it onto itself is nothing to do.
void GlRenderer::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    CameraOutput& o = cameraOutput_;
    // Every material but a lens copies plainly, and so does a lens of no strength.
    const std::optional<LensStep> lens = material ? LensStepOf(*material) : std::nullopt;
    const bool plain = !lens;
    const bool intoOutput = &destination == o.destination;
    const bool fromOutput = (&source == o.source && o.sourceInOutput) || &source == o.destination;
    if (intoOutput && plain && fromOutput) {
        destination.written = true;
        return;
    }
    if (fromOutput) CopyFromOutput(TargetFor(source));
    if (intoOutput && o.sourceInOutput && &source != o.source) {
        CopyFromOutput(TargetFor(*o.source));  // the camera's image is about to be drawn over
    }
    if (&source == o.source || &destination == o.source || intoOutput) o.sourceInOutput = false;
    GLuint image = TargetFor(source).colorTexture();
    if (!intoOutput) {
        const GLuint into = TargetFor(destination).colorTexture();
        if (std::any_of(waitingLenses_.begin(), waitingLenses_.end(), [into](const LensView& l) { return l.source == into; }))
            DrawWaitingLenses();  // a waiting lens looks at the picture about to be drawn over
    }
    if (intoOutput && o.target == &frame_) {
        const int box[4] = {o.x, o.y, o.width, o.height};
        DrawWaitingLenses(box);  // an earlier step's lens over this box lies below this one
        if (!plain) {
            // A lens into the frame is bent in the frame's last pass, with the glow.
            waitingLenses_.push_back({image, o.x, o.y, o.width, o.height, lens->k, lens->kcube, lens->fill});
            destination.written = true;
            return;
        }
    }
    int width = destination.width(), height = destination.height();
    if (intoOutput) {
        o.target->Bind();
        glViewport(o.x, o.y, o.width, o.height);
        width = o.width;
        height = o.height;
    } else {
        TargetFor(destination).Bind();
    }
    ShaderProgram* program = nullptr;
    if (!plain) {
        program = &lens_;
        lens_.Use();
        glUniform1f(lens_.Uniform("uK"), lens->k);
        glUniform1f(lens_.Uniform("uKcube"), lens->kcube);
        glUniform1f(lens_.Uniform("uAspect"), static_cast<float>(width) / std::max(1, height));
        glUniform1f(lens_.Uniform("uFill"), lens->fill);
    }
    CopyImage(image, program);
    destination.written = true;
}

void GlRenderer::ReadPixels(const RenderTexture* source, int x, int y, int width, int height,
                            std::vector<std::uint8_t>& rgba) {
    const RenderTarget& target = source ? TargetFor(*source) : Finished();
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (target.width() <= 0 || target.height() <= 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

Image GlRenderer::ReadFrame() {
    Image image;
    image.width = frame_.width();
    image.height = frame_.height();
    if (image.width <= 0 || image.height <= 0) return image;
    const RenderTarget& shown = Finished();
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&bottomUp[(image.height - 1 - y) * row], row, &image.rgba[y * row]);
    return image;
}

// Images of cameras and render textures not used for a while belong to things that are gone.
void GlRenderer::Sweep() {
    // At frame 600 the cutoff is 480: entries last used at 479 go, those at 480 stay. With a sweep
    // every 300 frames, an idle entry can linger for up to 420.
    const long cutoff = frame_index_ - 120;
    std::erase_if(cameraImages_, [&](const auto& e) { return e.second.lastFrame < cutoff; });
    // The keys are addresses of textures that may be gone, so only the stamps are looked at and no
    // key is followed.
    std::erase_if(targets_, [&](const auto& e) { return e.second.lastFrame < cutoff; });
    cache_.Sweep();
}

}  // namespace platform::gl
