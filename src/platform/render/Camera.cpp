/*
 * Keeps the list of enabled cameras, converts points between screen, viewport and world, and
 * passes a camera's image through its effects. OnEnable and OnDisable maintain the registry that
 * main and allCameras read. The conversions share pixelRect for the viewport and the tangent of
 * half the field of view for the perspective. RenderHeadless draws each listed camera through
 * RenderCameraHeadless, which ends in RunPostProcessing; Render takes that same path when no
 * immediate renderer is set.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Application.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageEffect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ScreenTakeover.h"

namespace platform {
namespace {

// A static inside the function is built on first use, so callers don't depend on the order in
// which source files initialise their globals. The registry below does the same.
std::function<void(Camera&)>& ImmediateRenderer() {
    static std::function<void(Camera&)> renderer;
    return renderer;
}

std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Headless images carry no drawing, so they stay small.
constexpr int kHeadlessImageWidth = 32;
constexpr int kHeadlessImageHeight = 18;

}  // namespace

// The registry holds raw pointers, so the camera must leave it here even if OnDisable never ran;
// erasing an absent entry does nothing.
Camera::~Camera() { std::erase(Registry(), this); }

void Camera::OnEnable() {
    // A second entry would make the camera draw twice in a frame.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Camera::OnDisable() { std::erase(Registry(), this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Registry()) {
        if (!c->isActiveAndEnabled() || c->gameObject().destroying() || !c->CompareTag("MainCamera")) continue;
        // Compares IDs instead of taking the first match because re-enabling a camera moves it to
        // the end of the registry.
        if (!best || c->GetInstanceID() < best->GetInstanceID()) best = c;
    }
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // std::sort doesn't keep the order of equals, so the ID settles ties and the drawing order
    // stays the same from frame to frame.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

Rect Camera::pixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width);
    const float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height);
    // Clamping the edges, not the size, keeps the on-screen part: (0.5, 0, 1, 1) on a 1920x1080
    // screen runs from 0.5 to 1 across, giving x 960, width 960 and height 1080. A rectangle
    // wholly off screen gets zero size.
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Ray Camera::ViewportPointToRay(Vector2 v) const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A point on the plane one unit ahead, with (0.5, 0.5) straight forward. At 60 degrees and
    // aspect 2, viewport (1, 0.5) gives about (1.155, 0, 1). Because z is 1, multiplying by
    // nearClipPlane lands exactly on the near plane.
    Vector3 local{(2 * v.x - 1) * tanHalf * aspect(), (2 * v.y - 1) * tanHalf, 1.0f};
    const Quaternion q = transform().rotation();
    // Like the drawn picture, the ray starts on the near plane.
    return Ray(transform().position() + q * (local * nearClipPlane), q * local);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const Vector2 picture = ScreenToViewportPoint(screenPoint);
    // The map works in viewport fractions, so it comes after the pixel conversion and before the
    // ray is built.
    return ViewportPointToRay(pictureToScene ? pictureToScene(picture) : picture);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A point level with the camera has no projection, and the division would blow up, so the
    // centre is returned. Behind the camera z is negative and x and y come out mirrored; callers
    // must check z before trusting them.
    if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    const float x = local.x / (local.z * tanHalf * aspect());
    const float y = local.y / (local.z * tanHalf);
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Vector2 s = ViewportToScreenPoint({v.x, v.y});
    return {s.x, s.y, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Multiplying by z undoes the division in WorldToViewportPoint. z is depth along forward, not
    // distance along the ray: at 60 degrees and aspect 2, (1, 0.5, 10) gives about (11.55, 0, 10)
    // in the camera's axes.
    Vector3 local{(2 * v.x - 1) * tanHalf * aspect() * v.z, (2 * v.y - 1) * tanHalf * v.z, v.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 v = ScreenToViewportPoint({screen.x, screen.y});
    return ViewportToWorldPoint({v.x, v.y, screen.z});
}

Vector2 Camera::ScreenToViewportPoint(Vector2 s) const {
    Rect r = pixelRect();
    return {r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f};
}

Vector2 Camera::ViewportToScreenPoint(Vector2 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height};
}

RenderTexture& Camera::Scratch(int index, const RenderTexture& like) {
    auto& t = scratch_[index];
    // The texture is reused between frames and replaced only when the image size changes. The
    // index must be 0 or 1.
    if (!t || t->width() != like.width() || t->height() != like.height()) {
        t = RenderTexture::Create(like.width(), like.height(), 0);
        t->name = gameObject().name + " post " + std::to_string(index);
    }
    return *t;
}

void Camera::RunPostProcessing(RenderTexture& source, RenderTexture& destination) {
    ++imagesRendered_;
    // Each step draws into the next; the last draws into the destination.
    std::vector<std::function<void(RenderTexture&, RenderTexture&)>> steps;
    for (ImageEffect* effect : gameObject().GetComponents<ImageEffect>())
        if (effect->isActiveAndEnabled())
            steps.push_back([effect](RenderTexture& in, RenderTexture& out) { effect->OnRenderImage(in, out); });
    // Each step is captured by reference, so postProcessing must not be resized until the loop
    // below has finished.
    for (const PostProcessStep& step : postProcessing)
        if (step.enabled)
            steps.push_back([&step](RenderTexture& in, RenderTexture& out) { Graphics::Blit(in, out, step.material); });
    if (steps.empty()) {
        Graphics::Blit(source, destination);
        return;
    }
    RenderTexture* in = &source;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Two scratch textures are enough because a step reads one while writing the other. Three
        // steps go source, scratch 0, scratch 1, destination.
        RenderTexture& out = i + 1 == steps.size() ? destination : Scratch(static_cast<int>(i % 2), source);
        steps[i](*in, out);
        in = &out;
    }
}

void RenderCameraHeadless(Camera& camera) {
    auto make = [&](std::shared_ptr<RenderTexture>& slot, const char* what) {
        if (!slot) {
            slot = RenderTexture::Create(kHeadlessImageWidth, kHeadlessImageHeight);
            slot->name = camera.gameObject().name + " " + what;
        }
        return slot.get();
    };
    RenderTexture* image = make(camera.image_, "image");
    // With other clear flags the image is passed on without being filled.
    if (camera.clearFlags == CameraClearFlags::SolidColor)
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) image->SetPixel(x, y, camera.backgroundColor);
    RenderTexture* target = camera.targetTexture ? camera.targetTexture.get() : make(camera.screen_, "screen");
    camera.RunPostProcessing(*image, *target);
}

void Camera::Render() {
    if (ImmediateRenderer()) ImmediateRenderer()(*this);
    else RenderCameraHeadless(*this);
}

namespace Rendering {

void SetImmediateRenderer(std::function<void(Camera&)> renderer) { ImmediateRenderer() = std::move(renderer); }

void RenderHeadless() {
    if (ScreenTakeover::active()) return;  // only the overlay is on screen, and it is UI
    for (Camera* camera : Camera::allCameras()) RenderCameraHeadless(*camera);
}

void ResetForTests() {
    // Cameras still alive drop out of main and allCameras until their OnEnable runs again. The
    // immediate renderer stays set.
    Registry().clear();
    RenderTexture::active = nullptr;
}

}  // namespace Rendering
}  // namespace platform
