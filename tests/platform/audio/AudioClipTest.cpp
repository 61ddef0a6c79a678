// Synthesised clips: lengths, levels and the shapes of their waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace {

using namespace platform;

// Largest distance from zero in either direction; a clip without data gives 0.
float Peak(const AudioClip& c) {
    float peak = 0;
    for (float s : c.data) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Counts sign changes between neighbours within [from, to). Zero counts as positive, so a wave
// passing exactly through a zero sample is counted once.
int ZeroCrossings(const AudioClip& c, int from, int to) {
    int n = 0;
    for (int i = from + 1; i < to; ++i)
        if ((c.data[i - 1] < 0) != (c.data[i] < 0)) ++n;
    return n;
}

TEST(AudioClip, ToneHasItsLengthLevelAndPitch) {
    auto tone = AudioClip::Tone("a", 440, 0.5f, 0.25f, 8000);
    EXPECT_EQ(tone->name, "a");
    // 0.5 s × 8000 samples per second.
    EXPECT_EQ(tone->samples(), 4000);
    EXPECT_FLOAT_EQ(tone->length(), 0.5f);
    EXPECT_NEAR(Peak(*tone), 0.25f, 0.01f);
    EXPECT_NEAR(ZeroCrossings(*tone, 0, 4000), 440, 4) << "two crossings per cycle over half a second";
    EXPECT_NEAR(tone->data.front(), 0.0f, 1e-3f) << "fades in";
    EXPECT_NEAR(tone->data.back(), 0.0f, 0.01f) << "fades out";
}

TEST(AudioClip, SweepRisesInPitch) {
    auto sweep = AudioClip::Sweep("warp", 100, 1000, 1.0f, 0.5f, 8000);
    EXPECT_EQ(sweep->samples(), 8000);
    // Compares the first and last 1000 samples, an eighth of a second each; equal spans make the
    // counts comparable as pitch.
    EXPECT_LT(ZeroCrossings(*sweep, 0, 1000), ZeroCrossings(*sweep, 7000, 8000));
    EXPECT_LE(Peak(*sweep), 0.5f + 1e-6f);
}

TEST(AudioClip, NoiseIsRepeatableAndDecays) {
    auto a = AudioClip::Noise("hit", 0.2f, 0.5f, 3, 8000);
    auto b = AudioClip::Noise("hit", 0.2f, 0.5f, 3, 8000);
    // Only the seed differs from the two clips above, 4 instead of 3.
    auto c = AudioClip::Noise("hit", 0.2f, 0.5f, 4, 8000);
    EXPECT_EQ(a->data, b->data);
    EXPECT_NE(a->data, c->data);
    auto energy = [&](int from, int to) {
        double e = 0;
        for (int i = from; i < to; ++i) e += a->data[i] * a->data[i];
        return e;
    };
    // The clip has 0.2 × 8000 = 1600 samples. Both windows are 400 long, so their sums compare
    // directly.
    EXPECT_GT(energy(100, 500), 4 * energy(1100, 1500));
    EXPECT_LE(Peak(*a), 0.5f);
}

TEST(AudioClip, CreateChecksItsShape) {
    auto stereo = AudioClip::Create("pad", 100, 2, 22050);
    // 100 samples in each of 2 channels make 200 values, while samples() counts per channel.
    EXPECT_EQ(stereo->data.size(), 200u);
    EXPECT_EQ(stereo->samples(), 100);
    EXPECT_THROW(AudioClip::Create("bad", 10, 0, 44100), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("bad", 10, 1, 0), std::invalid_argument);
    // A zero duration is accepted and gives an empty clip rather than an exception.
    EXPECT_EQ(AudioClip::Tone("none", 440, 0.0f)->length(), 0.0f);
}

}  // namespace
