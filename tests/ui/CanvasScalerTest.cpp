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

TEST_F(CanvasFitTest, TheBlendFollowsTheScreensShapeOnceWhenTheSceneStarts) {
    struct Case {
        int width, height;
        float blend;
    };
    // 1920 / 1080 is about 1.78 and gives 1, as does the wider 2340 / 1080 at 2.17; 1920 / 1200 is
    // 1.6 and gives 0.
    for (const Case& c : {Case{1920, 1080, 1}, Case{2340, 1080, 1}, Case{2048, 1536, 0}, Case{1920, 1200, 0},
                          Case{1280, 720, 1}, Case{1080, 1920, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::width = c.width;
        Screen::height = c.height;
        GameObject* go = Make("Canvas");
        // Two classes share the name: the platform one holds the blend, the Quorin one on the same
        // object sets it. The start value 0.5 is expected by no case, so a match proves the write.
        auto* platformScaler = go->AddComponent<platform::CanvasScaler>();
        platformScaler->matchWidthOrHeight = 0.5f;
        auto* fit = go->AddComponent<Quorin::UI::CanvasScaler>();
        Frames(1);
        EXPECT_FLOAT_EQ(platformScaler->matchWidthOrHeight, c.blend);
        EXPECT_FLOAT_EQ(fit->screenRatio(), static_cast<float>(c.width) / static_cast<float>(c.height));
        // A later change of the screen is not followed.
        Screen::width = 100;
        // A ratio of 0.1 would ask for blend 0, so the cases that expect 1 show that the shape is
        // not read again.
        Screen::height = 1000;
        Frames(1);
        EXPECT_FLOAT_EQ(platformScaler->matchWidthOrHeight, c.blend);
        Destroy(go);
        Frames(1);
    }
}

}  // namespace
