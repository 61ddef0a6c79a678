// CanvasScaler factors and RectTransform layout in canvas units and screen pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UiFixture.h"
#include "platform/ui/AspectRatioFitter.h"

namespace {

using namespace platform;

// One screen size with its scaler settings. A match of 0 follows the width, 1 the height, and
// values between blend the two.
struct ScaleCase {
    int width, height;
    float match;
    CanvasScaler::ScreenMatchMode mode;
    float expected;
};

TEST(CanvasScaler, FactorsForScreensAndBlends) {
    using M = CanvasScaler::ScreenMatchMode;
    // The factors are measured against 1920 × 1080. For 2340 × 1080 the width gives 2340 / 1920 =
    // 1.21875 and the height 1; Expand takes the smaller and Shrink the larger. When both ratios
    // agree, as for 3840 × 2160, the blend makes no difference.
    const ScaleCase cases[] = {
        {1920, 1080, 0, M::MatchWidthOrHeight, 1.0f},
        {1920, 1080, 1, M::MatchWidthOrHeight, 1.0f},
        {3840, 2160, 0.3f, M::MatchWidthOrHeight, 2.0f},
        {1280, 720, 1, M::MatchWidthOrHeight, 2.0f / 3.0f},
        {2340, 1080, 1, M::MatchWidthOrHeight, 1.0f},
        {2340, 1080, 0, M::MatchWidthOrHeight, 1.21875f},
        {2340, 1080, 0.5f, M::MatchWidthOrHeight, std::sqrt(1.21875f)},  // halfway on a log scale
        {2048, 1536, 0, M::MatchWidthOrHeight, 2048.0f / 1920.0f},
        {2048, 1536, 1, M::MatchWidthOrHeight, 1536.0f / 1080.0f},
        {2048, 1536, 3, M::MatchWidthOrHeight, 1536.0f / 1080.0f},  // the blend is clamped
        {2340, 1080, 0, M::Expand, 1.0f},
        {2340, 1080, 0, M::Shrink, 1.21875f},
        {0, 1080, 0, M::MatchWidthOrHeight, 1.0f},  // a window with no size yet
    };
    for (const ScaleCase& c : cases) {
        // The scaler is used without a canvas, which works because the screen size is passed in as
        // arguments.
        CanvasScaler scaler;
        scaler.matchWidthOrHeight = c.match;
        scaler.screenMatchMode = c.mode;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.width, c.height), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
    CanvasScaler constant;
    // In this mode the screen size is ignored and the fixed factor comes back unchanged.
    constant.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    constant.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(constant.ComputeScaleFactor(800, 600), 1.5f);
}

class LayoutTest : public zentara::test::UiTest {
protected:
    // Without a parent the child goes directly under the fixture's 1920 × 1080 canvas.
    RectTransform& Child(const std::string& name, Transform* parent = nullptr) {
        return RectTransform::Of(*Make(name, parent ? parent : &canvas->transform()));
    }
};

TEST_F(LayoutTest, TheCanvasCoversTheScreenInCanvasUnits) {
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    Screen::width = 2340;
    scaler->matchWidthOrHeight = 1;
    // No frame has run since the width changed, so the size must follow the screen at once.
    // Matching the height gives a factor of 1, so units equal pixels.
    EXPECT_EQ(canvas->size(), (Vector2{2340, 1080}));
    scaler->matchWidthOrHeight = 0;
    // Matching the width gives a factor of 1.21875: 2340 pixels become 1920 units and 1080 become
    // about 886.
    EXPECT_NEAR(canvas->size().x, 1920.0f, 1e-2f);
    EXPECT_NEAR(canvas->size().y, 1080.0f / 1.21875f, 1e-2f);
    EXPECT_EQ(RectTransform::Of(canvas->gameObject()).canvasRect(), (Rect{0, 0, canvas->size().x, canvas->size().y}));
}

TEST_F(LayoutTest, AnchorsPivotAndPositionPlaceTheRectangle) {
    // With both anchors on one point, sizeDelta is the size itself; with stretched anchors it is
    // added to their span, so 1920 - 20 = 1900. In the upper-right case the pivot lands at (1920 -
    // 5, 1080 - 5) = (1915, 1075), and taking off the size of 100 gives (1815, 975).
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, size, position;
        Rect expected;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {860, 490, 200, 100}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-5, -5}, {1815, 975, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {10, 10, 1900, 1060}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 0}, {0, 0, 1920, 120}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, {0, 0}, {960, 440, 100, 100}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = Child(c.what);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.size;
        rt.anchoredPosition = c.position;
        EXPECT_EQ(rt.canvasRect(), c.expected) << c.what;
        // Only the width is compared, because rect() is measured from the pivot and so has another
        // origin than canvasRect().
        EXPECT_EQ(rt.rect().width, c.expected.width) << c.what;
    }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentAndItsScale) {
    RectTransform& panel = Child("Panel");
    panel.sizeDelta = {400, 400};
    RectTransform& left = Child("Left", &panel.transform());
    left.anchorMin = {0, 0};
    left.anchorMax = {0.5f, 1};
    left.sizeDelta = {0, 0};
    // The panel is centred, so its lower-left corner is (960 - 200, 540 - 200) = (760, 340). The
    // child's anchors span the left half of its width and all of its height.
    EXPECT_EQ(left.canvasRect(), (Rect{760, 340, 200, 400}));

    // Doubling about the centre moves the lower-left corner to (960 - 400, 540 - 400) = (560,
    // 140), and the child grows along with it.
    panel.transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(panel.canvasRect(), (Rect{560, 140, 800, 800})) << "scaled about its pivot";
    EXPECT_EQ(left.canvasRect(), (Rect{560, 140, 400, 800}));
    EXPECT_EQ(left.rect(), (Rect{-100, -200, 200, 400})) << "its own rectangle is unscaled";
}

TEST_F(LayoutTest, ScreenRectsScaleWithTheCanvas) {
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    // Matching the height gives 2160 / 1080 = 2, so the canvas stays 1920 × 1080 units. The box
    // keeps its canvas rectangle, and each of its numbers doubles in pixels.
    scaler->matchWidthOrHeight = 1;
    Screen::width = 3840;
    Screen::height = 2160;
    RectTransform& box = Child("Box");
    box.sizeDelta = {100, 100};
    EXPECT_EQ(box.canvasRect(), (Rect{910, 490, 100, 100}));
    EXPECT_EQ(box.screenRect(), (Rect{1820, 980, 200, 200}));
}

TEST_F(LayoutTest, OffsetsMoveTheEdges) {
    RectTransform& rt = Child("Bar");
    // Stretching puts the anchors on the parent's corners. Each offset is then an edge's distance
    // from its anchor, so the upper-right one is negative when it points inwards.
    rt.Stretch();
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.canvasRect(), (Rect{10, 20, 1920 - 40, 1080 - 60}));
    EXPECT_EQ(rt.offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt.offsetMax(), (Vector2{-30, -40}));
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
    RectTransform& frame = Child("Frame");
    frame.sizeDelta = {400, 200};
    GameObject* pictureObject = Make("Picture", &frame.transform());
    auto* fitter = pictureObject->AddComponent<AspectRatioFitter>();
    RectTransform& picture = RectTransform::Of(*pictureObject);
    fitter->aspectRatio = 1.0f;

    // The ratio is width over height. In a frame of 400 × 200 the largest square that fits has a
    // side of 200, while the smallest one that covers the frame, checked next, has a side of 400.
    fitter->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    fitter->Apply();
    EXPECT_EQ(picture.rect(), (Rect{-100, -100, 200, 200}));
    fitter->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
    fitter->Apply();
    EXPECT_EQ(picture.rect(), (Rect{-200, -200, 400, 400}));

    fitter->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    fitter->aspectRatio = 2.0f;
    // Anchors that meet in one point make sizeDelta the size itself, with no share of the parent
    // added.
    picture.anchorMin = picture.anchorMax = {0.5f, 0.5f};
    // The height of 10 is only a start value: the fitter replaces it with 300 / 2 = 150.
    picture.sizeDelta = {300, 10};
    Frames(1);  // applied after Update
    EXPECT_EQ(picture.rect().height, 150.0f);
    fitter->aspectMode = AspectRatioFitter::AspectMode::HeightControlsWidth;
    // Now the height of 150 leads, and the width follows as 150 × 2 = 300.
    fitter->Apply();
    EXPECT_EQ(picture.rect().width, 300.0f);
}

}  // namespace
