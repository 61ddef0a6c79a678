// Sound through SDL2_mixer on SDL's dummy audio driver (a real device thread, no speakers),
// and a game that runs silent when there is no audio device at all.
#include <SDL.h>

#include <cstdlib>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/app/desktop/SdlMixer.h"
#include "platform/audio/AudioSource.h"

namespace zentara::test {
namespace {

using namespace platform;

class AudioTest : public DesktopTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", driver(), 1);
        DesktopTest::SetUp();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }
    virtual const char* driver() const { return "dummy"; }
    DesktopOptions Options() const override {
        DesktopOptions o = DesktopTest::Options();
        o.audio = true;
        return o;
    }

    AudioSource* Source(float seconds, bool loop) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = loop;
        source->clip = AudioClip::Tone("beep", 440, seconds);
        return source;
    }

    /// Runs frames until pred holds; false after a minute (a guard against a hang, never a pace:
    /// the device thread plays as fast as the machine lets it).
    template <class P>
    bool FramesUntil(P pred) {
        const Uint64 giveUp = SDL_GetTicks64() + 60000;
        while (!pred()) {
            if (SDL_GetTicks64() > giveUp) return false;
            Frames(1);
            SDL_Delay(5);
        }
        return true;
    }
};

TEST_F(AudioTest, SourcesPlayAndStopOnMixerChannels) {
    ASSERT_NE(app->mixer(), nullptr);
    AudioSource* a = Source(2.0f, false);
    AudioSource* b = Source(2.0f, false);
    a->Play();
    b->Play();
    EXPECT_EQ(app->mixer()->playingChannels(), 2);
    a->Stop();
    EXPECT_EQ(app->mixer()->playingChannels(), 1);
    b->gameObject().SetActive(false);  // deactivation stops the sound too
    EXPECT_EQ(app->mixer()->playingChannels(), 0);
}

TEST_F(AudioTest, AShortClipEndsByItselfButALoopGoesOn) {
    ASSERT_NE(app->mixer(), nullptr);
    Source(0.05f, false)->Play();
    AudioSource* loop = Source(0.05f, true);
    loop->Play();
    // The short clip ends by itself however long the machine takes to play it; the loop, which
    // has played through the same length, goes on.
    EXPECT_TRUE(FramesUntil([&] { return app->mixer()->playingChannels() < 2; }));
    EXPECT_EQ(app->mixer()->playingChannels(), 1);
    EXPECT_TRUE(loop->isPlaying());
    loop->Stop();
    EXPECT_EQ(app->mixer()->playingChannels(), 0);
}

TEST_F(AudioTest, PitchChangesTheLengthOfTheConvertedSound) {
    ASSERT_NE(app->mixer(), nullptr);
    AudioSource* fast = Source(0.9f, false);
    fast->pitch = 3.0f;
    AudioSource* slow = Source(3.0f, false);
    EXPECT_NEAR(app->mixer()->ConvertedSeconds(fast->clip, 3.0f), 0.3, 0.001);
    EXPECT_NEAR(app->mixer()->ConvertedSeconds(slow->clip, 1.0f), 3.0, 0.001);
    fast->Play();
    slow->Play();
    // The device thread plays on its own and a busy machine slows both sounds alike, so what is
    // watched is the race between them, never the wall clock.
    const Uint64 giveUp = SDL_GetTicks64() + 60000;
    while (app->mixer()->playingChannels() == 2 && SDL_GetTicks64() < giveUp) SDL_Delay(5);
    EXPECT_EQ(app->mixer()->playingChannels(), 1) << "the sped-up sound ends while the slow one plays on";
}

class SilentAudioTest : public AudioTest {
protected:
    const char* driver() const override { return "no-such-audio-driver"; }
};

TEST_F(SilentAudioTest, WithoutAnAudioDeviceTheGameRunsSilent) {
    EXPECT_EQ(app->mixer(), nullptr);
    AudioSource* a = Source(0.5f, false);
    a->Play();
    Frames(2);
    EXPECT_EQ(Audio::PlayCount("beep"), 1);  // still recorded, nothing heard
}

}  // namespace
}  // namespace zentara::test
