// The human player's hand: a flick overshoots and comes back, never faster than a drag at hand
// speed; a steady mover is followed closely; the tremor keeps the cross from resting dead still.
#include <gtest/gtest.h>

#include <cmath>

#include "content/autoplay/HumanHand.h"

namespace zentara::test {
namespace {

constexpr float kFrame = 1.0f / 50;

// Flicks from 0 to `aim` degrees of yaw for `seconds`; the headings passed, frame by frame.
std::vector<float> Flick(HumanHand& hand, float aim, float seconds, float aimRate = 0) {
    std::vector<float> headings;
    float heading = 0;
    for (float t = 0; t < seconds; t += kFrame) {
        heading += hand.Step({aim + aimRate * t - heading, 0}, {aimRate, 0}, kFrame).yaw;
        headings.push_back(heading);
    }
    return headings;
}

TEST(HumanHand, AFlickOvershootsThenSettlesAndNeverTurnsFasterThanTheHand) {
    for (float aim : {10.0f, 40.0f, 120.0f}) {
        SCOPED_TRACE(aim);
        HumanHand hand;
        hand.tremorDegrees = 0;
        const std::vector<float> headings = Flick(hand, aim, 2.0f);
        float most = 0, fastest = 0;
        for (std::size_t i = 0; i < headings.size(); ++i) {
            most = std::fmax(most, headings[i]);
            fastest = std::fmax(fastest, std::fabs(headings[i] - (i ? headings[i - 1] : 0)) / kFrame);
        }
        EXPECT_GT(most, aim * 1.03f) << "it goes past the aim point";
        EXPECT_LT(most, aim * 1.3f) << "but not wildly";
        EXPECT_NEAR(headings.back(), aim, 0.05f * aim) << "and comes back to it";
        EXPECT_LE(fastest, hand.maxTurnRate() + 0.01f);
    }
    HumanHand hand;
    EXPECT_FLOAT_EQ(hand.maxTurnRate(), hand.handPixelsPerSecond * 0.2f) << "a drag at the normal view's 0.2 degrees per pixel";
}

TEST(HumanHand, ASteadyMoverIsFollowedCloselyAndTheTremorNeverLetsTheCrossRest) {
    HumanHand pursuing;
    pursuing.tremorDegrees = 0;
    const std::vector<float> followed = Flick(pursuing, 0, 3.0f, 30);
    EXPECT_NEAR(followed.back(), 30 * 3.0f, 1.0f);

    HumanHand shaking(7);
    const std::vector<float> held = Flick(shaking, 20, 4.0f);
    float least = 1e9f, most = -1e9f;
    for (std::size_t i = held.size() / 2; i < held.size(); ++i) least = std::fmin(least, held[i]), most = std::fmax(most, held[i]);
    EXPECT_GT(most - least, 0.2f) << "a hand is never dead still";
    EXPECT_LT(most - least, 6 * shaking.tremorDegrees) << "but stays round the aim point";
}

}  // namespace
}  // namespace zentara::test
