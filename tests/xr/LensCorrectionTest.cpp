// The lens corrections' one shared material, through their cameras' headless images.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "xr/LensCorrection.h"
#include "xr/XrFixture.h"

using namespace platform;

namespace zentara::test {
namespace {

class LensCorrectionTest : public XrTest {
protected:
    LensCorrection* Eye(const char* name, float strength) {
        GameObject* go = Make(name);
        go->AddComponent<Camera>();
        auto* lens = go->AddComponent<LensCorrection>();
        lens->strengthX = lens->strengthY = strength;
        return lens;
    }
    /// Blits through a material since the last call.
    std::vector<std::shared_ptr<const Material>> Drawn() {
        std::vector<std::shared_ptr<const Material>> out;
        for (const auto& record : Graphics::blitLog()) out.push_back(record.material);
        Graphics::ResetForTests();
        return out;
    }
    static float K() { return LensCorrection::LensCorrectionMaterial->GetFloat("_k"); }
    static float Kcube() { return LensCorrection::LensCorrectionMaterial->GetFloat("_kcube"); }
};

TEST_F(LensCorrectionTest, TheFirstComponentBuildsTheMaterialBeforeItsFirstFrame) {
    LensCorrection* lens = Eye("Main Camera", 0.6f);
    lens->strengthY = 0.3f;
    EXPECT_EQ(LensCorrection::LensCorrectionMaterial, nullptr);
    Frames(1);
    ASSERT_NE(LensCorrection::LensCorrectionMaterial, nullptr);
    EXPECT_EQ(K(), 0.6f);
    EXPECT_EQ(Kcube(), 0.3f);
    EXPECT_EQ(LensCorrection::LensCorrectionMaterial->hideFlags & DontSave, DontSave);
    EXPECT_EQ(LensCorrection::LensCorrectionMaterial->shader, "Hidden/LensCorrection");
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], LensCorrection::LensCorrectionMaterial);
}

TEST_F(LensCorrectionTest, WithoutDistortionTheImagePassesPlainly) {
    LensCorrection* lens = Eye("Main Camera", 0.6f);
    lens->useDistortion = false;
    Frames(2);
    // The material is still built (at the first image), but the image passes plainly.
    ASSERT_EQ(Graphics::blitLog().size(), 2u);
    for (const auto& m : Drawn()) EXPECT_EQ(m, nullptr);
    lens->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(Drawn().size() == 1);  // the camera's own plain copy, the step is off
}

TEST_F(LensCorrectionTest, AChangeOfStrengthsRebuildsOnceAtThatCamerasNextImage) {
    LensCorrection* main = Eye("Main Camera", 0.6f);
    LensCorrection* vr = Eye("VR Camera", 0.6f);
    Frames(1);  // the second eye's first image builds anew: its own last build is "0, 0"
    Drawn();
    const auto built = LensCorrection::LensCorrectionMaterial;
    Frames(2);
    for (const auto& m : Drawn()) EXPECT_EQ(m, built);  // from then on both eyes share it
    main->strengthX = main->strengthY = 0.1f;  // from VR to the Gyro configuration
    Frames(1);
    ASSERT_NE(LensCorrection::LensCorrectionMaterial, built);
    EXPECT_EQ(K(), 0.1f);
    EXPECT_EQ(Kcube(), 0.1f);
    const auto rebuilt = LensCorrection::LensCorrectionMaterial;
    Frames(3);
    EXPECT_EQ(LensCorrection::LensCorrectionMaterial, rebuilt);  // the second eye, at 0.6 as it built, keeps it
    for (const auto& m : Drawn()) EXPECT_EQ(m, rebuilt);
    (void)vr;
}

TEST_F(LensCorrectionTest, ALaterComponentBuildsOnlyWhenItsStrengthsDifferFromNone) {
    Eye("Main Camera", 0.6f);
    Frames(1);
    const auto first = LensCorrection::LensCorrectionMaterial;
    // Its own last build is "0, 0": 0.6 differs, so its first image rebuilds with 0.6.
    Eye("Second", 0.6f);
    Frames(1);
    EXPECT_NE(LensCorrection::LensCorrectionMaterial, first);
    EXPECT_EQ(K(), 0.6f);
    // One at 0 matches its initial "built" strengths and draws with whatever is there.
    const auto current = LensCorrection::LensCorrectionMaterial;
    Eye("AR Main", 0.0f);
    Frames(2);
    EXPECT_EQ(LensCorrection::LensCorrectionMaterial, current);
    EXPECT_EQ(K(), 0.6f);
}

// The renderer's hint: the image passes as it is exactly when the material about to be drawn
// with is a lens of no strength, or there is no distortion.
TEST_F(LensCorrectionTest, LeavesTheImageUnchangedOnlyWhenWhatItDrawsWithDoesNotBend) {
    LensCorrection* lens = Eye("Main Camera", 0.0f);
    EXPECT_TRUE(lens->LeavesImageUnchanged());  // it will build a material of 0, 0
    Frames(1);
    EXPECT_TRUE(lens->LeavesImageUnchanged());
    lens->strengthX = lens->strengthY = 0.6f;
    EXPECT_FALSE(lens->LeavesImageUnchanged());  // its next image rebuilds with 0.6
    lens->useDistortion = false;
    EXPECT_TRUE(lens->LeavesImageUnchanged());
    lens->useDistortion = true;
    Frames(1);
    // A new one at 0 matches its initial strengths and draws with the 0.6 material there.
    LensCorrection* ar = Eye("AR Main", 0.0f);
    EXPECT_FALSE(ar->LeavesImageUnchanged());
    lens->strengthX = lens->strengthY = 0.0f;
    Frames(1);  // rebuilt at 0, 0
    EXPECT_TRUE(ar->LeavesImageUnchanged());
    EXPECT_EQ(K(), 0.0f);
}

}  // namespace
}  // namespace zentara::test
