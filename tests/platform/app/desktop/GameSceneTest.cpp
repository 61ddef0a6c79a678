// The arena game in a real 1280 × 720 window: what a player would see is on the screen.
#include <filesystem>

#include "content/GameSession.h"
#include "platform/app/desktop/DesktopFixture.h"
#include "enemies/RoboHealth.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zentara::test {
namespace {

using namespace platform;

class GameSceneTest : public DesktopTest {
protected:
    DesktopOptions Options() const override {
        DesktopOptions o = DesktopTest::Options();
        o.width = 1280;
        o.height = 720;
        o.fixedFrameSeconds = 1 / 60.0;  // the same game every run
        return o;
    }
    void SetUp() override {
        DesktopTest::SetUp();
        if (!app) return;
        dataDir = std::filesystem::temp_directory_path() / ("zentara-game-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        ASSERT_EQ(PlayerPrefs::Open(dataDir.string()), std::nullopt);
        GameSetup setup;
        setup.level = 2;
        setup.mode = 0;
        setup.autoplay = true;
        setup.seed = 11;
        session = std::make_unique<GameSession>(setup);
    }
    void TearDown() override {
        session.reset();
        DesktopTest::TearDown();
        PlayerPrefs::Close();
        std::filesystem::remove_all(dataDir);
    }
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            session->BeforeFrame(1 / 60.0f);
            app->RunFrame();
            session->AfterFrame();
        }
    }
    /// A robot whose centre is on screen and in front of the camera, or null.
    RoboHealth* RobotInView() {
        Camera* camera = Camera::main();
        if (!camera) return nullptr;
        RoboHealth* nearest = nullptr;
        float nearestDistance = 1e9f;
        for (RoboHealth* robot : FindObjectsOfType<RoboHealth>()) {
            // A robot in the middle of a warp hides its body.
            auto renderers = robot->gameObject().GetComponentsInChildren<MeshRenderer>();
            bool shown = !renderers.empty();
            for (MeshRenderer* m : renderers) shown = shown && m->isVisible();
            Vector3 p = camera->WorldToScreenPoint(robot->transform().position());
            if (shown && p.z > 1 && p.z < nearestDistance && p.x > 20 && p.x < 1260 && p.y > 20 && p.y < 700) {
                nearest = robot;
                nearestDistance = p.z;
            }
        }
        return nearest;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<GameSession> session;
};

TEST_F(GameSceneTest, SkyHudAndRobotsAreOnScreen) {
    Play(120);
    gl::Image frame = app->ReadFrame();
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 720);

    // The night sky across the top (inside the rim the normal view's mild lens correction leaves).
    for (int x : {320, 640, 960}) {
        std::uint32_t sky = frame.Rgb(x, 30);
        EXPECT_GT(Blue(sky), Red(sky)) << x;
        EXPECT_GT(Red(sky) + Green(sky) + Blue(sky), 8) << x;
    }

    // The objectives text of the HUD, in light pixels inside its rectangle.
    Text* objectives = nullptr;
    for (Text* t : FindObjectsOfType<Text>())
        if (t->text.rfind("ROBOS", 0) == 0) objectives = t;
    ASSERT_NE(objectives, nullptr);
    Rect r = objectives->rectTransform().screenRect();
    int light = 0;
    for (int y = static_cast<int>(720 - r.yMax()); y < static_cast<int>(720 - r.yMin()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
            if (x >= 0 && x < 1280 && y >= 0 && y < 720 && Red(frame.Rgb(x, y)) > 160 && Green(frame.Rgb(x, y)) > 160)
                ++light;
    EXPECT_GT(light, 80);

    // A robot in view is drawn where the camera projects it: hiding it changes those pixels.
    RoboHealth* robot = RobotInView();
    for (int i = 0; i < 20 && !robot; ++i) {
        Play(30);
        robot = RobotInView();
    }
    ASSERT_NE(robot, nullptr) << "no robot came into view";
    frame = app->ReadFrame();
    Vector3 p = Camera::main()->WorldToScreenPoint(robot->transform().position());
    const int px = static_cast<int>(p.x), py = 719 - static_cast<int>(p.y);
    auto renderers = robot->gameObject().GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    for (MeshRenderer* m : renderers) m->SetEnabled(false);
    app->renderer().RenderFrame(1280, 720);
    gl::Image without = app->ReadFrame();
    // The pixels that change (the crosshair over it stays in both) carry the robot's colour
    // family: its body colour's strongest channel leads there too.
    int changed = 0;
    long seen[3] = {0, 0, 0};
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            std::uint32_t with = frame.Rgb(px + dx, py + dy);
            if (with == without.Rgb(px + dx, py + dy)) continue;
            ++changed;
            seen[0] += Red(with), seen[1] += Green(with), seen[2] += Blue(with);
        }
    EXPECT_GT(changed, 10) << "robot at " << px << "," << py;
    Color body = renderers.front()->sharedMaterial->GetColor("_Color");
    float channels[] = {body.r, body.g, body.b};
    EXPECT_EQ(std::max_element(seen, seen + 3) - seen, std::max_element(channels, channels + 3) - channels)
        << seen[0] << " " << seen[1] << " " << seen[2];
}

}  // namespace
}  // namespace zentara::test
