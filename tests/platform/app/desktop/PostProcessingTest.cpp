// A camera's image through its post-processing steps, and the frame written as PNG.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlowPass.h"

namespace zentara::test {
namespace {

using namespace platform;

// Draws small scenes in a real window, sends a camera's image through post-processing steps and
// checks single pixels of the result. A step reaches the camera in two ways: as an entry in its
// postProcessing list, or as an ImageEffect component on its own object. Tests set up cameras and
// steps first, run frames, and only then read the frame, since a change to the scene shows only
// once another frame is drawn. Flat clear colours make the outcome readable: a bent picture keeps
// its colour at the centre and turns black in the corners, a copied one keeps its colour there
// too. The last test compares a written PNG with the frame in memory.
class PostProcessingTest : public DesktopTest {};

// Both strengths go to the shader as material values: 0.6 with 0.6 bends the corners out to black,
// 0 with 0 leaves the picture as it was.
std::shared_ptr<Material> Lens(float k, float kcube) {
    auto m = Material::Create("Hidden/LensCorrection");
    m->SetFloat("_k", k);
    m->SetFloat("_kcube", kcube);
    return m;
}

// Passes the image on plainly, as a lens correction with useDistortion off does.
class PlainCopy : public ImageEffect {
public:
    int calls = 0;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        Graphics::Blit(source, destination);
    }
};

TEST_F(PostProcessingTest, LensStepBendsTheImageAroundItsCentre) {
    Camera* camera = MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x4080c0));
    camera->postProcessing.push_back({"lens", Lens(0.6f, 0.6f)});
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(160, 90), 0x4080c0u);  // the centre keeps its place
    EXPECT_EQ(frame.Rgb(1, 1), 0x000000u);     // the corners bend out of the picture
    // One frame was run, so the camera's image is counted once; the lens step after it does not
    // add to the count.
    EXPECT_EQ(camera->imagesRendered(), 1);
}

TEST_F(PostProcessingTest, ImageEffectThatCopiesLeavesThePictureAsItWas) {
    Camera* camera = MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x4080c0));
    auto* copy = camera->gameObject().AddComponent<PlainCopy>();
    Frames(2);
    // Adding the component to the camera's object is enough to have it run, once in each of the
    // two frames.
    EXPECT_EQ(copy->calls, 2);
    gl::Image frame = app->ReadFrame();
    // Opposite corners are read because they are the first to go black when an image is bent or
    // does not fill its target.
    EXPECT_EQ(frame.Rgb(1, 1), 0x4080c0u);
    EXPECT_EQ(frame.Rgb(318, 178), 0x4080c0u);
}

// Says it passes the image on as it is, and does (or, as a wrong hint, bends it after all).
class HintedStep : public ImageEffect {
public:
    int calls = 0;
    std::shared_ptr<Material> material;   // null: a plain copy
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        Graphics::Blit(source, destination, material);
    }
    // The answer ignores the material, so the hint holds for a null material or a lens of no
    // strength, and is false once a bending lens is set.
    bool LeavesImageUnchanged() const override { return true; }
};

TEST_F(PostProcessingTest, StepsThatLeaveTheImageStillRunAndTheCameraKeepsWhatLiesBelow) {
    MakeCamera("Background", CameraClearFlags::SolidColor, Color::Hex(0x0000ff));
    Camera* scene = MakeCamera("Scene", CameraClearFlags::Depth);
    // The higher depth draws this camera after the background, whose blue it must keep because it
    // clears depth only.
    scene->depth = 1;
    auto* step = scene->gameObject().AddComponent<HintedStep>();
    scene->postProcessing.push_back({"lens of no strength", Lens(0, 0)});
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Cube");
    cube->transform().SetPosition({0, 0, 4});
    Material& m = cube->GetComponent<MeshRenderer>()->material();
    m.shader = "Unlit/Color";
    m.SetColor(Color::Hex(0xffff00));
    Frames(2);
    // The hint does not save the step from running: two frames, two calls.
    EXPECT_EQ(step->calls, 2);
    EXPECT_EQ(scene->imagesRendered(), 2);
    gl::Image frame = app->ReadFrame();
    // The cube's near face is 3.5 units away, so it reaches about 0.5 / 3.5 × 155.9 = 22 pixels
    // from the centre: yellow there, blue in the corners.
    EXPECT_EQ(frame.Rgb(160, 90), 0xffff00u);
    EXPECT_EQ(frame.Rgb(1, 1), 0x0000ffu);
    EXPECT_EQ(frame.Rgb(318, 178), 0x0000ffu);
}

// The same pixels are expected as from a lens without a hint, so the hint must never decide what
// is shown.
TEST_F(PostProcessingTest, AWrongHintStillGivesTheBentPicture) {
    Camera* camera = MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x4080c0));
    camera->gameObject().AddComponent<HintedStep>()->material = Lens(0.6f, 0.6f);
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(160, 90), 0x4080c0u);
    EXPECT_EQ(frame.Rgb(1, 1), 0x000000u);
}

// Writes its image, then works on what it wrote: copies it aside and bends that back in.
class WriteThenBend : public ImageEffect {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        Graphics::Blit(source, destination);
        // Made in the first call at the destination's size and kept for later frames.
        if (!aside) aside = RenderTexture::Create(destination.width(), destination.height());
        // This reads the destination in the middle of the step, so the first copy must already be
        // found there.
        Graphics::Blit(destination, *aside);
        // The bend reads from the copy because OpenGL leaves the result undefined when a texture
        // is sampled while it is being drawn into.
        Graphics::Blit(*aside, destination, lens);
    }
    std::shared_ptr<RenderTexture> aside;
    std::shared_ptr<Material> lens = Lens(0.6f, 0.6f);
};

TEST_F(PostProcessingTest, StepThatReadsItsOwnDestinationFindsWhatItWrote) {
    Camera* left = MakeCamera("Left", CameraClearFlags::SolidColor, Color::Hex(0xff0000));
    left->rect = {0, 0, 0.5f, 1};
    Camera* right = MakeCamera("Right", CameraClearFlags::SolidColor, Color::Hex(0x00ff00));
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    right->gameObject().AddComponent<WriteThenBend>();
    // The second frame runs the step with the texture it kept from the first.
    Frames(2);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(80, 90), 0xff0000u);    // the other camera's half is untouched
    EXPECT_EQ(frame.Rgb(240, 90), 0x00ff00u);   // the right half's picture, bent around its centre
    // Columns 160 to 319 belong to the right camera, so these two pixels are opposite corners of
    // its own picture.
    EXPECT_EQ(frame.Rgb(161, 1), 0x000000u);
    EXPECT_EQ(frame.Rgb(318, 178), 0x000000u);
}

TEST_F(PostProcessingTest, EachEyeIsBentAroundTheCentreOfItsOwnHalf) {
    Camera* left = MakeCamera("Left", CameraClearFlags::SolidColor, Color::Hex(0xff0000));
    // Half of this rectangle lies off the window: it spans columns -160 to 159, of which 0 to 159
    // are seen, and the lens must centre on column 80 of that visible part.
    left->rect = {-0.5f, 0, 1, 1};
    left->postProcessing.push_back({"lens", Lens(0.6f, 0.6f)});
    Camera* right = MakeCamera("Right", CameraClearFlags::SolidColor, Color::Hex(0x00ff00));
    right->rect = {0.5f, 0, 1, 1};
    right->depth = 1;
    right->postProcessing.push_back({"lens", Lens(0.6f, 0.6f)});
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(80, 90), 0xff0000u);
    EXPECT_EQ(frame.Rgb(240, 90), 0x00ff00u);
    EXPECT_EQ(frame.Rgb(1, 1), 0x000000u);
    EXPECT_EQ(frame.Rgb(161, 1), 0x000000u);  // the right half's own corner
}

// The eyes' lenses are bent in the frame's last pass, their glow taken through the lens. A
// camera drawn over them afterwards makes the lenses draw first, as a pass of their own with the
// glow of the frame they left: both ways give the same picture.
TEST_F(PostProcessingTest, EyesBentInTheLastPassLookAsTheirOwnLensPassesWithTheGlow) {
    app->renderer().glowStrength = 1;
    for (float x : {-0.5f, 0.5f}) {
        Camera* eye = MakeCamera(x < 0 ? "Left" : "Right", CameraClearFlags::SolidColor, Color::Hex(0x101020));
        eye->rect = {x, 0, 1, 1};
        eye->depth = x < 0 ? 0.0f : 1.0f;
        eye->postProcessing.push_back({"lens", Lens(0.5f, 0.3f)});
    }
    GameObject* lamp = CreatePrimitive(PrimitiveType::Sphere, "Lamp");
    lamp->transform().SetPosition({1.0f, 0.6f, 5});
    Material& bright = lamp->GetComponent<MeshRenderer>()->material();
    bright.shader = "Unlit/Color";
    bright.SetColor(Color::Hex(0xffff40));
    Frames(1);
    const gl::Image inLastPass = app->ReadFrame();

    Camera* over = MakeCamera("Over", CameraClearFlags::Nothing);
    over->depth = 2;
    over->cullingMask = 0;  // draws nothing: only makes the lenses draw before it
    Frames(1);
    const gl::Image ownPasses = app->ReadFrame();

    ASSERT_EQ(inLastPass.rgba.size(), ownPasses.rgba.size());
    int largest = 0;
    for (size_t i = 0; i < inLastPass.rgba.size(); ++i)
        if (i % 4 != 3) largest = std::max(largest, std::abs(int{inLastPass.rgba[i]} - int{ownPasses.rgba[i]}));
    EXPECT_LE(largest, 6);
    // Both show the lamp (red and green full, whatever the glow adds) with a halo, and the
    // lens's black rim.
    auto isLamp = [](std::uint32_t c) { return (c & 0xffff00u) == 0xffff00u; };
    int lit = 0;
    for (int y = 0; y < inLastPass.height; ++y)
        for (int x = 0; x < inLastPass.width; ++x)
            if (isLamp(inLastPass.Rgb(x, y))) ++lit;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(inLastPass.Rgb(1, 1), 0x000000u);
    EXPECT_EQ(inLastPass.Rgb(161, 178), 0x000000u);
    int halo = 0;
    for (int y = 0; y < inLastPass.height; ++y)
        for (int x = 0; x < inLastPass.width; ++x) {
            const std::uint32_t c = inLastPass.Rgb(x, y);
            if (!isLamp(c) && (c >> 16) > 0x40) ++halo;  // reds well above the background's
        }
    EXPECT_GT(halo, 40);
}

TEST(LensesCoverTest, OnlyBoxesSideBySideOverTheWholeImageCoverIt) {
    using gl::LensView;
    struct Case {
        std::vector<LensView> lenses;
        bool covers;
    };
    const Case cases[] = {
        {{}, false},
        {{{1, 0, 0, 320, 180}}, true},
        {{{1, 0, 0, 160, 180}, {2, 160, 0, 160, 180}}, true},         // two eyes
        {{{1, 0, 0, 160, 180}}, false},                               // one eye alone
        {{{1, 0, 0, 200, 180}, {2, 120, 0, 200, 180}}, false},        // overlapping, though the areas add up past it
        {{{1, 0, 0, 160, 180}, {2, 160, 0, 160, 180}, {3, 0, 0, 1, 1}}, false},
        {{{1, -10, 0, 170, 180}, {2, 160, 0, 160, 180}}, false},      // reaching past the edge
    };
    for (const Case& c : cases) EXPECT_EQ(gl::LensesCover(c.lenses, 320, 180), c.covers) << c.lenses.size() << " boxes";
}

TEST_F(PostProcessingTest, DepthOnlyCameraWithStepsKeepsWhatLiesBelow) {
    MakeCamera("Background", CameraClearFlags::SolidColor, Color::Hex(0x0000ff));
    Camera* scene = MakeCamera("Scene", CameraClearFlags::Depth);
    scene->depth = 1;
    // A step without a material has nothing to bend with and must pass on both the cube and the
    // blue beneath it.
    scene->postProcessing.push_back({"copy", nullptr});
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Cube");
    cube->transform().SetPosition({0, 0, 4});
    Material& m = cube->GetComponent<MeshRenderer>()->material();
    m.shader = "Unlit/Color";
    m.SetColor(Color::Hex(0xffff00));
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(160, 90), 0xffff00u);
    EXPECT_EQ(frame.Rgb(10, 10), 0x0000ffu);
}

TEST_F(PostProcessingTest, ScreenshotFileHoldsTheLastDrawnFrame) {
    MakeCamera("Main Camera", CameraClearFlags::Skybox);
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Cube");
    // Off centre, so that a picture written mirrored would not match.
    cube->transform().SetPosition({1, 0, 4});
    Frames(3);
    std::filesystem::path path = std::filesystem::temp_directory_path() / "zentara-desktop-test" / "shot.png";
    // Clears a file left by an earlier run, which could otherwise be read in place of the new one.
    std::filesystem::remove(path);
    ASSERT_EQ(app->WriteScreenshot(path.string()), std::nullopt);
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the bytes line up with
    // the frame's RGBA.
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(w, frame.width);
    EXPECT_EQ(h, frame.height);
    EXPECT_TRUE(std::equal(frame.rgba.begin(), frame.rgba.end(), pixels));
    stbi_image_free(pixels);
    // No directory can be made under /proc, so the write has to fail and report an error.
    EXPECT_NE(app->WriteScreenshot("/proc/no-such-dir/shot.png"), std::nullopt);
}

}  // namespace
}  // namespace zentara::test
