// The window itself: resizing, F11, the S screenshot key, cameras drawing into textures.
#include <SDL.h>

#include <filesystem>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace zentara::test {
namespace {

using namespace platform;

class WindowTest : public DesktopTest {
protected:
    DesktopOptions Options() const override {
        DesktopOptions o = DesktopTest::Options();
        o.screenshotDirectory = shots.string();
        return o;
    }
    void SetUp() override {
        std::filesystem::remove_all(shots);
        DesktopTest::SetUp();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        std::filesystem::remove_all(shots);
    }
    void PressKey(SDL_Keycode sym) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sym;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
            SDL_PushEvent(&e);
        }
    }
    /// Frames (a few milliseconds apart) until pred holds; false after about a second.
    template <class P>
    bool FramesUntil(P pred) {
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            if (pred()) return true;
            SDL_Delay(5);
        }
        return false;
    }
    int ShotCount() const {
        if (!std::filesystem::exists(shots)) return 0;
        int n = 0;
        for (auto& entry : std::filesystem::directory_iterator(shots)) n += entry.path().extension() == ".png";
        return n;
    }

    std::filesystem::path shots = std::filesystem::temp_directory_path() / ("zentara-shots-" + std::to_string(::getpid()));
};

TEST_F(WindowTest, ResizedWindowDrawsAtItsNewSize) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x203040));
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 300);
    Frames(3);
    EXPECT_EQ(Screen::width, 400);
    EXPECT_EQ(Screen::height, 300);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.width, 400);
    EXPECT_EQ(frame.height, 300);
    EXPECT_EQ(frame.Rgb(399, 299), 0x203040u);
}

TEST_F(WindowTest, F11TogglesFullscreen) {
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    PressKey(SDLK_F11);
    EXPECT_TRUE(FramesUntil([&] { return Screen::width == mode.w && Screen::height == mode.h; }));
    EXPECT_TRUE(app->fullscreen());
    PressKey(SDLK_F11);
    // The display server gives the window its old size back in its own time.
    EXPECT_TRUE(FramesUntil([] { return Screen::width == 320 && Screen::height == 180; }));
    EXPECT_FALSE(app->fullscreen());
}

TEST_F(WindowTest, KeySWritesAScreenshotAndStillReachesTheGame) {
    MakeCamera("Main Camera", CameraClearFlags::Skybox);
    Frames(1);
    PressKey(SDLK_s);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
    EXPECT_EQ(ShotCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(app->lastKeyScreenshot()));
    PressKey(SDLK_s);
    Frames(1);
    EXPECT_EQ(ShotCount(), 2);  // a second one never overwrites the first
}

TEST_F(WindowTest, AnSTypedIntoAFieldIsALetterNotAScreenshot) {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* fieldObject = GameObject::Create("Name", &root->transform());
    RectTransform::Of(*fieldObject);
    auto* field = fieldObject->AddComponent<InputField>();
    field->ActivateInputField();
    Frames(1);
    PressKey(SDLK_s);
    Frames(1);
    EXPECT_EQ(ShotCount(), 0);
}

TEST_F(WindowTest, CameraDrawsIntoATextureThatTheUiShows) {
    auto target = RenderTexture::Create(64, 64);
    Camera* feed = MakeCamera("Feed", CameraClearFlags::SolidColor, Color::Hex(0xff8000));
    feed->targetTexture = target;
    MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x000000))->depth = 1;
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* shown = GameObject::Create("Screen", &root->transform());
    RectTransform& rt = RectTransform::Of(*shown);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.5f, 1};
    rt.sizeDelta = {0, 0};
    shown->AddComponent<RawImage>()->texture = target;
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(40, 90), 0xff8000u);
    EXPECT_EQ(frame.Rgb(280, 90), 0x000000u);
    EXPECT_TRUE(target->written);
}

}  // namespace
}  // namespace zentara::test
