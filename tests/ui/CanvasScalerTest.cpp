// The canvas fit: screens at least as wide as 16:9 scale the UI by height, narrower by width.
#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "platform/ui/CanvasScaler.h"
#include "support/EngineFixture.h"
#include "ui/CanvasScaler.h"

using namespace platform;

namespace {

class CanvasFitTest : public zentara::test::EngineTest {
protected:
    // Width and height are static, so they are put back for the tests that follow.
    ~CanvasFitTest() override { Screen::ResetForTests(); }
};

TEST_F(CanvasFitTest, TheBlendFollowsTheScreensShapeWhenTheSceneStartsAndWhenItChanges) {
    struct Case {
        int width, height;
        float blend;
    };
    for (const Case& c : {Case{1920, 1080, 1}, Case{2340, 1080, 1}, Case{2048, 1536, 0}, Case{1920, 1200, 0},
                          Case{1280, 720, 1}, Case{1080, 1920, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::width = c.width;
        Screen::height = c.height;
        GameObject* go = Make("Canvas");
        auto* platformScaler = go->AddComponent<platform::CanvasScaler>();
        platformScaler->matchWidthOrHeight = 0.5f;
        auto* fit = go->AddComponent<Quorin::UI::CanvasScaler>();
        Frames(1);
        EXPECT_FLOAT_EQ(platformScaler->matchWidthOrHeight, c.blend);
        EXPECT_FLOAT_EQ(fit->screenRatio(), static_cast<float>(c.width) / static_cast<float>(c.height));
        // A window that changes size (a resize, full screen) is fitted again at the next frame.
        Screen::width = c.height;
        Screen::height = c.width;
        Frames(1);
        const float turned = static_cast<float>(c.height) / static_cast<float>(c.width);
        EXPECT_FLOAT_EQ(platformScaler->matchWidthOrHeight, turned >= 16.0f / 9.0f ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(fit->screenRatio(), turned);
        Destroy(go);
        Frames(1);
    }
}

}  // namespace
