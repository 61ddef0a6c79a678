// The view modes in a real window: the two eyes, the lens step on a grid, the camera picture
// behind the scene, the joystick wizard taught with a virtual joystick, the camera permission
// dialog, and mouse look.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content/Scenes.h"
#include "content/ViewRig.h"
#include "persistence/XRSaveManager.h"
#include "platform/app/desktop/DesktopFixture.h"
#include "platform/device/Application.h"
#include "platform/device/camera/WebCamTexture.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/services/Permission.h"
#include "platform/services/PermissionDialog.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"
#include "xr/GyroControl.h"
#include "xr/JoystickInput.h"
#include "xr/JoystickSetup.h"
#include "xr/JoystickSetupParameters.h"
#include "xr/LensCorrection.h"

namespace zentara::test {
namespace {

using namespace platform;
using J = Quorin::XR::JoystickInput;

class ViewModesWindowTest : public DesktopTest {
protected:
    platform::DesktopOptions Options() const override {
        platform::DesktopOptions o = DesktopTest::Options();
        o.width = 640;
        o.height = 360;
        o.fixedFrameSeconds = 0.1;  // ten frames are a second of game time
        return o;
    }
    void SetUp() override {
        DesktopTest::SetUp();
        if (!app) return;
        ASSERT_EQ(PlayerPrefs::Open(dir.path()), std::nullopt);
        GameObject::Create("XRSaveManager")->AddComponent<Quorin::XR::SaveManager>();
        LensCorrection::LensCorrectionMaterial = nullptr;
        J::ResetMapping();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        LensCorrection::LensCorrectionMaterial = nullptr;
        J::ResetMapping();
        PlayerPrefs::Close();
    }

    /// The game's view rig over a floor, with a small red cube straight ahead, in the saved mode.
    Scenes::ViewRig Rig(bool vr, bool ar) {
        auto& views = *Quorin::XR::SaveManager::Instance;
        views.state.vrModeOn = vr;
        views.state.arModeOn = ar;
        views.Save();
        floor = CreatePrimitive(PrimitiveType::Plane, "Floor");
        floor->transform().SetPosition({0, -2, 20});
        floor->transform().SetLocalScale({10, 1, 10});
        GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Cube");
        cube->transform().SetPosition({0, 1.6f, 3});
        cube->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        Material& m = cube->GetComponent<MeshRenderer>()->material();
        m.shader = "Unlit/Color";
        m.SetColor(Color::Hex(0xff0000));
        Scenes::ViewRig rig = Scenes::BuildViewRig({nullptr, {floor}, {}, nullptr, false});
        Frames(4);  // the selector applies the saved mode in its second frame
        return rig;
    }

    static bool Red(std::uint32_t rgb) { return zentara::test::Red(rgb) > 150 && Green(rgb) < 60 && Blue(rgb) < 60; }
    /// Mean x of the cube's red pixels in columns [from, to).
    static double RedCentre(const gl::Image& f, int from, int to) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = from; x < to; ++x)
                if (Red(f.Rgb(x, y))) sum += x - from, ++n;
        return n ? sum / n : -1;
    }

    zentara::testing::TempDir dir;
    GameObject* floor = nullptr;
};

TEST_F(ViewModesWindowTest, InVrEachHalfIsAWholeViewSeenFromItsOwnEye) {
    Scenes::ViewRig rig = Rig(true, false);
    ASSERT_TRUE(rig.vrCamera->isActiveAndEnabled());
    gl::Image frame = app->ReadFrame();
    const int half = frame.width / 2;
    const double left = RedCentre(frame, 0, half), right = RedCentre(frame, half, frame.width);
    ASSERT_GT(left, 0) << "the left eye sees the cube";
    ASSERT_GT(right, 0) << "the right eye sees the cube";
    // Each eye has the cube near the middle of its own half; the left eye, 6.4 cm to the left,
    // sees it a little further right.
    EXPECT_NEAR(left, half / 2.0, half / 8.0);
    EXPECT_NEAR(right, half / 2.0, half / 8.0);
    EXPECT_GT(left - right, 1.0);
    // Alike but not the same: most pixels agree, some do not.
    int same = 0, differ = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < half; ++x) (frame.Rgb(x, y) == frame.Rgb(x + half, y) ? same : differ)++;
    EXPECT_GT(differ, 0);
    EXPECT_GT(same, differ);
    // With the left eye off, its half goes black and the right one is unchanged.
    rig.vrCamera->SetEnabled(false);
    app->renderer().RenderFrame(frame.width, frame.height);
    gl::Image rightOnly = app->ReadFrame();
    EXPECT_LT(RedCentre(rightOnly, 0, half), 0);
    EXPECT_NEAR(RedCentre(rightOnly, half, frame.width), right, 0.5);
}

TEST_F(ViewModesWindowTest, TheLensStepBendsAStraightGridAndWithoutDistortionPassesItUnchanged) {
    Camera* camera = MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    GameObject* canvasObject = GameObject::Create("Grid");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    GameObject* picture = GameObject::Create("Lines", &canvasObject->transform());
    RectTransform::Of(*picture).Stretch();
    auto* lines = picture->AddComponent<RawImage>();
    auto grid = Texture2D::Create(64, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x) grid->SetPixel(x, y, x % 8 == 4 ? Color::white() : Color::black());
    grid->filterMode = FilterMode::Point;
    lines->texture = grid;

    Frames(1);
    const gl::Image straight = app->ReadFrame();
    auto lensed = camera->gameObject().AddComponent<LensCorrection>();
    lensed->strengthX = lensed->strengthY = 0.3f;
    Frames(1);
    const gl::Image bent = app->ReadFrame();
    lensed->useDistortion = false;
    Frames(1);
    const gl::Image passed = app->ReadFrame();

    // The first grid line right of x = 40: where it crosses the middle row and a row near the top.
    auto lineAt = [](const gl::Image& f, int y) {
        for (int x = 40; x < f.width / 2; ++x)
            if (zentara::test::Red(f.Rgb(x, y)) > 128) return x;
        return -1;
    };
    const int mid = straight.height / 2, top = 40;
    ASSERT_GT(lineAt(straight, mid), 0);
    EXPECT_EQ(lineAt(straight, mid), lineAt(straight, top));  // the grid is straight
    ASSERT_GT(lineAt(bent, mid), 0);
    ASSERT_GT(lineAt(bent, top), 0);
    EXPECT_GE(std::abs(lineAt(bent, mid) - lineAt(bent, top)), 3) << "the lens bends the line";
    EXPECT_TRUE(straight.rgba == passed.rgba) << "useDistortion off copies the image unchanged";
}

// A single view over the whole window: its bent picture is scaled to cover the window, so no
// black rim shows at the corners; the bend itself stays. A point of the bent picture is found
// back where the lens drew it.
TEST_F(ViewModesWindowTest, AFilledLensPictureCoversTheWindowAndTheRimShowsOnlyWithoutIt) {
    Camera* camera = MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x30C040));
    auto* lens = camera->gameObject().AddComponent<LensCorrection>();
    lens->strengthX = lens->strengthY = 0.3f;
    auto greenAt = [](const gl::Image& f, int x, int y) { return zentara::test::Green(f.Rgb(x, y)) > 150; };
    struct Case {
        bool fill;
        bool edgesGreen;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.fill ? "filled" : "headset rim");
        lens->fillScreen = c.fill;
        Frames(1);
        const gl::Image frame = app->ReadFrame();
        const int w = frame.width, h = frame.height;
        EXPECT_TRUE(greenAt(frame, w / 2, h / 2));
        // The corners and the middle of the top and bottom edges.
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{w - 2, 1}, std::pair{1, h - 2}, std::pair{w - 2, h - 2},
                                   std::pair{w / 2, 1}, std::pair{w / 2, h - 2}})
            EXPECT_EQ(greenAt(frame, x, y), c.edgesGreen) << "at " << x << ", " << y;
    }

    // The pointer's map is the shader's: the corners of a filled picture show the source's corners,
    // the middle stays, and a point drawn somewhere is found back there.
    const float k = LensCorrection::LensCorrectionMaterial->GetFloat("_k");
    const float kcube = LensCorrection::LensCorrectionMaterial->GetFloat("_kcube");
    ASSERT_GT(k + kcube, 0.0f);
    const float aspect = 16.0f / 9.0f;
    const Vector2 corner = LensCorrection::Bend({1, 1}, k, kcube, aspect, true);
    EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
    EXPECT_GT(LensCorrection::Bend({1, 1}, k, kcube, aspect, false).x, 1.01f) << "unfilled, the corner shows the rim";
    const Vector2 middle = LensCorrection::Bend({0.5f, 0.5f}, k, kcube, aspect, true);
    EXPECT_NEAR(middle.x, 0.5f, 1e-5f);
    for (const Vector2 source : {Vector2{0.2f, 0.7f}, Vector2{0.9f, 0.1f}, Vector2{0.5f, 0.95f}})
        for (bool fill : {false, true}) {
            const Vector2 back = LensCorrection::Bend(LensCorrection::Unbend(source, k, kcube, aspect, fill), k, kcube, aspect, fill);
            EXPECT_NEAR(back.x, source.x, 1e-3f);
            EXPECT_NEAR(back.y, source.y, 1e-3f);
        }
}

struct PictureCase {
    int rotation;
    bool mirrored;
    Color topLeft, topRight, bottomLeft;
};

TEST_F(ViewModesWindowTest, InArTheCameraPictureIsBehindTheSceneAndIsTurnedAndFlippedBack) {
    const Color red = Color::Hex(0x962828), green = Color::Hex(0x288c3c), blue = Color::Hex(0x284696),
                yellow = Color::Hex(0x968c28);
    // The camera sees red top left, green top right, blue bottom left, yellow bottom right; a
    // reported 90° is turned back clockwise, a mirrored picture flipped top to bottom.
    const PictureCase cases[] = {
        {0, false, red, green, blue},
        {90, false, blue, red, yellow},
        {0, true, blue, yellow, red},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + (c.mirrored ? " mirrored" : ""));
        Engine::Shutdown();  // a fresh scene for each camera; the window stays
        Screen::width = app->drawableWidth();
        Screen::height = app->drawableHeight();
        GameObject::Create("XRSaveManager")->AddComponent<Quorin::XR::SaveManager>();
        SyntheticCamera cam;
        cam.rotationAngle = c.rotation;
        cam.verticallyMirrored = c.mirrored;
        WebCamTexture::AddSyntheticCamera(cam);
        Rig(false, true);
        EXPECT_FALSE(floor->activeSelf());
        gl::Image f = app->ReadFrame();
        if (const char* shot = std::getenv("ZENTARA_TEST_SHOT"))  // a person can look at it
            app->WriteScreenshot(std::string(shot) + std::to_string(c.rotation) + (c.mirrored ? "m" : "") + ".png");
        auto near = [&](int x, int y, Color want) {
            std::uint32_t got = f.Rgb(x, y);
            return std::abs(zentara::test::Red(got) - want.r * 255) < 25 && std::abs(Green(got) - want.g * 255) < 25 &&
                   std::abs(Blue(got) - want.b * 255) < 25;
        };
        EXPECT_TRUE(near(200, 100, c.topLeft)) << std::hex << f.Rgb(200, 100);
        EXPECT_TRUE(near(440, 100, c.topRight)) << std::hex << f.Rgb(440, 100);
        EXPECT_TRUE(near(200, 260, c.bottomLeft)) << std::hex << f.Rgb(200, 260);
        EXPECT_TRUE(Red(f.Rgb(320, 180))) << "the scene is drawn over the picture";
    }
}

TEST_F(ViewModesWindowTest, AVirtualJoystickTaughtThroughTheWizardIsStoredAndReadBackAfterARestart) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 12;
    desc.name = "Zentara Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    Frames(1);
    ASSERT_EQ(J::currentJoystickName(), "Zentara Test Pad");

    Scenes::RegisterJoystickSetup();
    using Direction = Quorin::XR::JoystickSetupParameters::CheckDirection;
    auto* parameters = GameObject::Create("Parameters")->AddComponent<Quorin::XR::JoystickSetupParameters>();
    parameters->controlsToSetup = {
        {J::Control::Vertical2, Direction::CheckForward, nullptr, "Push the right stick up"},
        {J::Control::A, Direction::Disable, nullptr, "Press the button you select with"},
    };
    GameObject::Create("SetupButton")->AddComponent<Quorin::XR::SetupJoystick>()->JoystickSetup();
    ASSERT_TRUE(static_cast<bool>(J::joystickSetupGO));
    Frames(2);
    EXPECT_EQ(J::joystickSetupGO->desc->text, "Push the right stick up");

    SDL_JoystickSetVirtualAxis(pad, 4, -32768);  // the right stick up reads negative on this pad
    Frames(2);
    SDL_JoystickSetVirtualAxis(pad, 4, 0);
    Frames(10);
    EXPECT_EQ(J::joystickSetupGO->desc->text, "Press the button you select with");
    SDL_JoystickSetVirtualButton(pad, 9, SDL_PRESSED);
    Frames(2);
    SDL_JoystickSetVirtualButton(pad, 9, SDL_RELEASED);
    Frames(11);
    EXPECT_FALSE(static_cast<bool>(J::joystickSetupGO)) << "the wizard closes after its last step";

    const std::string stored = PlayerPrefs::GetString("Quorin_joystickPrefs_Zentara Test Pad");
    EXPECT_EQ(stored, "9;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;"
                      "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;"
                      "1;-1;1;1;-1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;");
    // Raw axis 5 moved; through the initial mapping that is logical axis 4, so it stays 5, signed -1.
    PlayerPrefs::Close();
    J::ResetMapping();
    ASSERT_EQ(PlayerPrefs::Open(dir.path()), std::nullopt);
    ASSERT_TRUE(J::LoadJoystickPrefs());
    EXPECT_EQ(J::joystickButtons[0], 9);
    EXPECT_EQ(J::joystickAxis[4], 5);
    EXPECT_EQ(J::joystickAxisDir[4], -1);
    SDL_JoystickSetVirtualAxis(pad, 4, -32768);
    Frames(2);
    EXPECT_NEAR(J::GetJoystickAxis(J::Axis::Vertical2), 1.0f, 1e-3f);  // up reads as forward now
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    Frames(1);
}

void Click(Vector2 pixel, int height) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = static_cast<int>(pixel.x);
    e.button.y = height - static_cast<int>(pixel.y);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

TEST_F(ViewModesWindowTest, TheCameraPermissionDialogAsksAndRemembersAGrant) {
    auto request = Permission::Request(Permission::kCamera);
    Frames(2);
    PermissionDialog* dialog = FindObjectOfType<PermissionDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(request->isDone());
    Rect deny = dialog->denyButton->gameObject().GetComponent<RectTransform>()->screenRect();
    Click(deny.center(), app->drawableHeight());
    Frames(2);
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->granted());
    EXPECT_EQ(FindObjectOfType<PermissionDialog>(), nullptr);

    request = Permission::Request(Permission::kCamera);  // asked again
    Frames(2);
    dialog = FindObjectOfType<PermissionDialog>();
    ASSERT_NE(dialog, nullptr);
    Rect allow = dialog->allowButton->gameObject().GetComponent<RectTransform>()->screenRect();
    Click(allow.center(), app->drawableHeight());
    Frames(2);
    EXPECT_TRUE(request->granted());
    Permission::ResetForTests();  // the next run: remembered, no dialog
    Permission::UseDialog(true);
    EXPECT_TRUE(Permission::Request(Permission::kCamera)->granted());
    Frames(1);
    EXPECT_EQ(FindObjectOfType<PermissionDialog>(), nullptr);
}

TEST_F(ViewModesWindowTest, HeadTrackedViewsTurnTheHeadWithTheMouseAloneAndEscapeStaysTheBackKey) {
    GameObject* head = GameObject::Create("Head");
    auto* gyro = head->AddComponent<Quorin::XR::GyroControl>();
    Frames(3);
    EXPECT_TRUE(HeadTracker::mouseLook());
    // The window holds the pointer while it has the focus (another window may have it now).
    EXPECT_EQ(app->relativeMouse(), Application::isFocused());
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    Frames(1);
    EXPECT_FALSE(app->relativeMouse());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    Frames(1);
    EXPECT_TRUE(app->relativeMouse());

    Frames(2);
    const Quaternion before = head->transform().localRotation();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 200;  // no button held: 30 degrees to the right at 0.15 a pixel
    SDL_PushEvent(&e);
    Frames(2);
    const Quaternion after = head->transform().localRotation();
    EXPECT_NEAR(Quaternion::Angle(before, after), 30, 1.5f);
    EXPECT_GT((after * Vector3::forward()).x, (before * Vector3::forward()).x);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    app->RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    gyro->SetEnabled(false);  // the normal view: the pointer is the player's again
    Frames(1);
    EXPECT_FALSE(app->relativeMouse());
}

}  // namespace
}  // namespace zentara::test
