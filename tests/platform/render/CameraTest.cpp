// Cameras: which one is main, drawing order, screen and viewport conversions, and the
// post-processing chain that runs once per image.
#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageEffect.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

class CameraTest : public zentara::test::EngineTest {
protected:
    // The default tag keeps a camera from becoming the main one unless a test asks for it.
    Camera* MakeCamera(const std::string& name, float depth = 0, const std::string& tag = "Untagged") {
        GameObject* go = Make(name);
        go->tag = tag;
        auto* cam = go->AddComponent<Camera>();
        cam->depth = depth;
        return cam;
    }
};

// The answer follows the current state at each call: disabling a camera, deactivating its object
// or enabling it again changes the result without running a frame.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("Other");
    Camera* first = MakeCamera("First", 0, "MainCamera");
    Camera* second = MakeCamera("Second", 0, "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    Destroy(&first->gameObject());
    // The destroyed object is removed during this frame. Second is still inactive, so no camera
    // qualifies afterwards.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

// Mid and MidLater tie at depth 0 and keep their creation order, and the disabled camera is left
// out.
TEST_F(CameraTest, AllCamerasComeInDepthOrder) {
    Camera* top = MakeCamera("Top", 5);
    Camera* back = MakeCamera("Back", -1);
    Camera* mid = MakeCamera("Mid", 0);
    Camera* midLater = MakeCamera("MidLater", 0);
    MakeCamera("Off", 2)->SetEnabled(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{back, mid, midLater, top}));
}

TEST_F(CameraTest, ViewportReachingPastTheEdgeIsItsOnScreenPart) {
    Camera* cam = MakeCamera("Eye");
    // Spans -0.25 to 0.5 of the width, so only the part from 0 to 0.5 remains.
    cam->rect = {-0.25f, 0, 0.75f, 1};
    const Rect px = cam->pixelRect();
    EXPECT_FLOAT_EQ(px.x, 0.0f);
    EXPECT_FLOAT_EQ(px.width, 0.5f * Screen::width);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f * Screen::width / Screen::height);
    cam->targetTexture = RenderTexture::Create(200, 100);
    // With a target texture the rectangle is measured in that texture's pixels: half of 200.
    EXPECT_FLOAT_EQ(cam->pixelRect().width, 100.0f);
    // The split-screen eyes: each its own half, the view's centre in the middle of the half.
    cam->targetTexture = nullptr;
    // Spans 0.5 to 1.5 and is cut at 1, leaving the right half. Its middle is at 0.75 of the
    // screen, where a point straight ahead must appear.
    cam->rect = {0.5f, 0, 1, 1};
    EXPECT_FLOAT_EQ(cam->pixelRect().x, 0.5f * Screen::width);
    EXPECT_FLOAT_EQ(cam->pixelRect().width, 0.5f * Screen::width);
    const Vector3 ahead = cam->WorldToScreenPoint(cam->transform().position() + Vector3::forward() * 10);
    EXPECT_NEAR(ahead.x, 0.75f * Screen::width, 1e-3f);
    // A negative width gives an empty rectangle rather than a negative size.
    cam->rect = {0.5f, 0, -0.25f, 1};
    EXPECT_FLOAT_EQ(cam->pixelRect().width, 0.0f);
}

TEST_F(CameraTest, ScreenPointsAndRaysAgree) {
    Camera* cam = MakeCamera("Eye");
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
    const Ray centre = cam->ScreenPointToRay({Screen::width / 2.0f, Screen::height / 2.0f});
    EXPECT_NEAR(Vector3::Distance(centre.direction, Vector3::right()), 0.0f, 1e-5f);
    // Rays start on the near clip plane, not at the camera's position.
    EXPECT_NEAR(Vector3::Distance(centre.origin, Vector3{1 + cam->nearClipPlane, 2, 3}), 0.0f, 1e-4f);

    // The top edge of the screen is half the vertical field of view above forward.
    const Ray top = cam->ViewportPointToRay({0.5f, 1.0f});
    EXPECT_NEAR(Vector3::Angle(top.direction, Vector3::right()), cam->fieldOfView / 2, 1e-3f);
    EXPECT_GT(top.direction.y, 0.0f);

    const Vector3 world{11, 3, 2};
    const Vector3 screen = cam->WorldToScreenPoint(world);
    // The z of a screen point is the distance along the view direction: 11 - 1 = 10.
    // ScreenToWorldPoint needs that depth to find the same point again.
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    const Vector3 back = cam->ScreenToWorldPoint(screen);
    EXPECT_NEAR(Vector3::Distance(back, world), 0.0f, 1e-3f);
    const Ray through = cam->ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(Vector3::Angle(through.direction, world - cam->transform().position()), 0.0f, 0.01f);
    const Vector3 right = cam->WorldToViewportPoint({11, 2, 3 + 1});  // +z is to the camera's left
    EXPECT_LT(right.x, 0.5f);
}

// Passes the image on itself through Blit, using a material of its own so that the test can
// recognise its entry in the log.
struct CountingEffect : ImageEffect {
    int calls = 0;
    std::shared_ptr<Material> material = Material::Create("Hidden/Lens");
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        Graphics::Blit(source, destination, material);
    }
};

TEST_F(CameraTest, EveryFrameEachCameraRunsItsPostProcessingOnce) {
    Camera* cam = MakeCamera("Eye");
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::red();
    auto* effect = cam->gameObject().AddComponent<CountingEffect>();
    auto tint = Material::Create("Hidden/Tint");
    cam->postProcessing.push_back({"tint", tint});
    Frames(3);
    EXPECT_EQ(effect->calls, 3);
    EXPECT_EQ(cam->imagesRendered(), 3);
    // Per image: the effect into a scratch image, then the tint step onto the screen.
    const auto& log = Graphics::blitLog();
    // Three frames with two steps each. The component's effect comes before the postProcessing
    // list.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].material, effect->material);
    EXPECT_EQ(log[0].source, "Eye image");
    EXPECT_EQ(log[1].material, tint);
    EXPECT_EQ(log[1].destination, "Eye screen");

    effect->SetEnabled(false);
    cam->postProcessing.front().enabled = false;
    Frames(1);
    EXPECT_EQ(effect->calls, 3) << "a disabled effect is skipped";
    // The frame without active steps adds just one entry, 6 + 1.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log.back().material, nullptr) << "with no step left the image is copied plainly";
}

// Shrinking 4x2 to 2x1 samples a single source pixel: the centre of destination pixel (1, 0) is at
// (0.75, 0.5) of the image, which falls in source pixel (3, 1). Averaging would not give pure
// green.
TEST_F(CameraTest, APlainCopyCarriesThePixels) {
    auto source = RenderTexture::Create(4, 2);
    source->SetPixel(3, 1, Color::green());
    auto destination = RenderTexture::Create(2, 1);
    Graphics::Blit(*source, *destination);
    EXPECT_EQ(destination->GetPixel(1, 0), Color::green());
    EXPECT_TRUE(destination->written);
}

// Both cameras exist for the same two frames, so the counts differ only because one is disabled.
TEST_F(CameraTest, DisabledCamerasMakeNoImages) {
    Camera* on = MakeCamera("On");
    Camera* off = MakeCamera("Off");
    off->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(on->imagesRendered(), 2);
    EXPECT_EQ(off->imagesRendered(), 0);
}

}  // namespace
