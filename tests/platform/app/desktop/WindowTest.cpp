// The window itself: resizing, F11, cameras drawing into textures.
#include <SDL.h>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/device/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace zentara::test {
namespace {

using namespace platform;

class WindowTest : public DesktopTest {
protected:
    /// Frames (a few milliseconds apart) until pred holds; false after a minute, a guard against
    /// a hang rather than a pace: a busy display server answers in its own time.
    template <class P>
    bool FramesUntil(P pred) {
        const Uint64 giveUp = SDL_GetTicks64() + 60000;
        for (;;) {
            Frames(1);
            if (pred()) return true;
            if (SDL_GetTicks64() > giveUp) return false;
            SDL_Delay(5);
        }
    }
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
