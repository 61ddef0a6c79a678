// The ads as a player sees them in a real window: the banner sits at the bottom, the full-screen
// panel takes the screen (it alone is drawn and the game gets no frame until it closes).
// Skipped where no window can be opened (CI runs it under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/scene/GameObject.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/MobileAds.h"
#include "platform/services/VideoAdsSdk.h"
#include "platform/settings/Settings.h"

using namespace platform;

namespace {

class AdPanelWindowTest : public zentara::test::DesktopTest {
protected:
    DesktopOptions Options() const override {
        DesktopOptions o = DesktopTest::Options();
        o.fixedFrameSeconds = 0.02;  // SDK answers come on stepped time
        o.hidden = true;
        o.width = 640;
        o.height = 360;
        return o;
    }
    void SetUp() override {
        Settings::Reset();
        Settings::LoadShipped();
        DesktopTest::SetUp();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        Settings::Reset();
    }
    static int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xff); }
    /// Where a screenshot goes when ZENTARA_SHOT_DIR names a directory (for a person to look at).
    void MaybeKeep(const std::string& name) {
        if (const char* dir = std::getenv("ZENTARA_SHOT_DIR")) app->WriteScreenshot(std::string(dir) + "/" + name);
    }
};

// Counts the frames the game gets.
class GameFrames : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(AdPanelWindowTest, TheBannerSitsAtTheBottomAndTheFullScreenAdTakesTheScreen) {
    MakeCamera("Camera", CameraClearFlags::SolidColor, Color(0, 0.6f, 0, 1));
    auto* game = GameObject::Create("Game")->AddComponent<GameFrames>();
    MobileAds::Initialize("app");
    auto banner = MobileAds::BannerView::Create("unit", MobileAds::AdSize::Banner, MobileAds::AdPosition::Bottom);
    banner->LoadAd({});
    Frames(60);
    gl::Image frame = app->ReadFrame();
    MaybeKeep("ad-banner.png");
    const std::uint32_t bottom = frame.Rgb(frame.width / 2, frame.height - 3);
    const std::uint32_t middle = frame.Rgb(frame.width / 2, frame.height / 2);
    EXPECT_GT(Channel(bottom, 0), 150) << "the banner's neon cyan frame at the bottom, not the game's green";
    EXPECT_LT(Channel(middle, 16), 30) << "the game shows above it";
    EXPECT_GT(Channel(middle, 8), 120);

    VideoAdsSdk::Initialize("game", true);
    Frames(60);
    VideoAdsSdk::Show({});
    Frames(2);
    const int updatesUnderTheAd = game->updates;
    EXPECT_EQ(app->renderer().stats().cameras, 0) << "no camera draws under the ad";
    frame = app->ReadFrame();
    MaybeKeep("ad-panel.png");
    int greenish = 0, magentaOrPurple = 0;
    for (int y = 0; y < frame.height; y += 4) {
        for (int x = 0; x < frame.width; x += 4) {
            const std::uint32_t rgb = frame.Rgb(x, y);
            const int r = Channel(rgb, 16), g = Channel(rgb, 8), b = Channel(rgb, 0);
            greenish += g > 100 && r < 60 && b < 60;
            magentaOrPurple += r > g + 20 && b > g + 20;
        }
    }
    EXPECT_EQ(greenish, 0) << "nothing of the game is seen, banner and scene alike";
    EXPECT_GT(magentaOrPurple, frame.width * frame.height / 16 / 4) << "the neon night of our house ad";
    Frames(5 * 50 - 10);
    EXPECT_TRUE(AdNetwork::showingFullScreen());
    EXPECT_EQ(game->updates, updatesUnderTheAd) << "no game frame ran while the ad had the screen";
    Frames(15);
    EXPECT_FALSE(AdNetwork::showingFullScreen());
    EXPECT_GT(game->updates, updatesUnderTheAd);
    frame = app->ReadFrame();
    EXPECT_GT(Channel(frame.Rgb(frame.width / 4, frame.height * 3 / 4), 8), 120) << "the game is back";
}

}  // namespace
