#include <gtest/gtest.h>

#include "platform/input/InputFeed.h"
#include "support/EngineFixture.h"
#include "xr/WalkingFilter.h"

using namespace platform;

namespace zentara::test {
namespace {

// One physics step a frame (0.02 s), so the filter's windows are three frames.
class WalkingFilterTest : public EngineTest {
protected:
    WalkingFilter* Filter(bool sensor) {
        auto* f = MakeWith<WalkingFilter>("Phone");
        f->debugAccelerationOn = !sensor;
        return f;
    }
    void Reading(float yInG) { InputFeed::SetAcceleration({0, yInG, 0}); }
};

TEST_F(WalkingFilterTest, WithTheDefaultsNothingIsEverDetected) {
    WalkingFilter* f = MakeWith<WalkingFilter>("Phone");
    Reading(-3);  // the sensor is not read: the test value 0 is
    Frames(200);
    EXPECT_EQ(f->Dacc, 0);
    EXPECT_FALSE(f->jumping);
    EXPECT_EQ(f->walkingSteps(), 0);
}

TEST_F(WalkingFilterTest, ASharpChangeStartsAJumpThatLastsASecond) {
    WalkingFilter* f = Filter(true);
    Reading(0);
    Frames(6);  // two quiet windows
    Reading(1.5f);  // 1.5 g within one 0.06 s window: 25 g per second
    Frames(3);
    EXPECT_NEAR(f->Dacc, 25, 1e-3f);
    EXPECT_TRUE(f->jumping);
    Reading(-2);  // an even sharper change while jumping starts nothing new
    Frames(3);
    EXPECT_GT(f->Dacc, 25);
    Frames(40);  // 0.86 s after the jump began
    EXPECT_TRUE(f->jumping);
    Reading(-2);
    Frames(10);
    EXPECT_FALSE(f->jumping);
}

TEST_F(WalkingFilterTest, AHighAndALowReadingWithinTheWalkTimeCountAsWalking) {
    WalkingFilter* f = Filter(true);
    f->derivativeThreshold = 1000;  // swings this fast are steps, not jumps
    Reading(-0.5f);  // above the high limit
    Frames(10);
    EXPECT_EQ(f->walkingSteps(), 0);
    Reading(-1.5f);  // below the low limit 0.2 s later
    Frames(1);
    EXPECT_GT(f->walkingSteps(), 0);
    // Held low for longer than the walk time, the high reading expires: no more steps.
    Frames(60);
    const long steps = f->walkingSteps();
    Frames(10);
    EXPECT_EQ(f->walkingSteps(), steps);
}

}  // namespace
}  // namespace zentara::test
