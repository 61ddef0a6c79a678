// Sources: isPlaying over real time, looping, one-shots, the play log, activation, and a mixer
// installed in place of the recording one.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

// RunSeconds moves the clock on between checks. The tests step slightly past a clip's computed
// end, such as 1.02 s for a clip of 1 s, so that rounding cannot decide the result.
class AudioSourceTest : public zentara::test::EngineTest {
protected:
    // Exactly one second long, so a play position in seconds is also the fraction played.
    std::shared_ptr<AudioClip> second = AudioClip::Tone("beep", 440, 1.0f);

    AudioSource* MakeSource(const std::string& name = "Speaker") {
        GameObject* go = Make(name);
        // Activation is what starts a playOnAwake source, so the object stays inactive until the
        // flag is off and the clip is set. Otherwise the source could start by itself and add to
        // the log.
        go->SetActive(false);
        auto* source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = second;
        go->SetActive(true);
        return source;
    }
};

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipLengthInRealTime) {
    AudioSource* s = MakeSource();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    RunSeconds(0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    RunSeconds(0.52);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, TheGamePausingDoesNotPauseSound) {
    AudioSource* s = MakeSource();
    Time::timeScale = 0;
    s->Play();
    // Game time stands still at scale 0, yet the clip runs out after 1.1 s, so its end is measured
    // on real time.
    RunSeconds(1.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
    AudioSource* s = MakeSource();
    s->loop = true;
    s->Play();
    RunSeconds(3.3);
    EXPECT_TRUE(s->isPlaying());
    // After 3.3 s three whole rounds are done and the fourth stands at 0.3 s; time() wraps at the
    // clip length.
    EXPECT_NEAR(s->time(), 0.3f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchChangesHowLongItPlays) {
    AudioSource* s = MakeSource();
    s->pitch = 2;
    s->Play();
    // Double speed halves the clip to 0.5 s, so 0.52 s is just past its end.
    RunSeconds(0.52);
    EXPECT_FALSE(s->isPlaying());
    s->pitch = 0;
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "no speed, no sound";
}

TEST_F(AudioSourceTest, PlayRestartsAndEveryRequestIsLogged) {
    AudioSource* s = MakeSource("Portal");
    s->volume = 0.4f;
    s->Play();
    RunSeconds(0.8);
    s->Play();
    // 1.6 s have passed since the first Play, more than the clip lasts, so only a restart explains
    // a source that is still playing.
    RunSeconds(0.8);
    EXPECT_TRUE(s->isPlaying()) << "the second Play started the clip again";
    auto shot = AudioClip::Noise("click", 0.1f);
    s->PlayOneShot(shot, 0.75f);
    const auto& log = Audio::playLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].source, "Portal");
    EXPECT_EQ(log[0].clip, "beep");
    EXPECT_FLOAT_EQ(log[0].volume, 0.4f);
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_NEAR(log[1].realtime - log[0].realtime, 0.8, 1e-6);
    EXPECT_EQ(log[2].clip, "click");
    EXPECT_TRUE(log[2].oneShot);
    // The one-shot's scale multiplies the source's volume: 0.4 × 0.75 = 0.3.
    EXPECT_FLOAT_EQ(log[2].volume, 0.3f);
    EXPECT_EQ(Audio::PlayCount("beep"), 2);
}

TEST_F(AudioSourceTest, OneShotsAreNotThePlayingClip) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(second);
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(nullptr);
    // The null clip is ignored without a log entry, so the count stays at the one real request.
    EXPECT_EQ(Audio::playLog().size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnActivationAndDeactivationStops) {
    GameObject* go = Make("Music");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    // playOnAwake keeps its default here, and the clip has to be set before activation, because
    // that is the moment it starts.
    s->clip = second;
    s->loop = true;
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Each activation is a new play request, so two activations log two.
    EXPECT_EQ(Audio::PlayCount("beep"), 2);
}

TEST_F(AudioSourceTest, PauseHoldsThePlace) {
    AudioSource* s = MakeSource();
    s->Play();
    RunSeconds(0.4);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    RunSeconds(2.0);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // The two seconds spent paused do not count; the position is still 0.4 s. The 0.62 s that
    // follow bring it to 1.02 s, past the end.
    EXPECT_NEAR(s->time(), 0.4f, 1e-3f);
    RunSeconds(0.62);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    AudioSource* s = MakeSource();
    s->clip = nullptr;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Audio::playLog().empty());
}

// Records what it is asked to start and stop and makes no sound. Volume changes and pauses are
// accepted and dropped, as the test checks only starts and stops.
struct CountingMixer : Mixer {
    std::vector<std::pair<std::string, VoiceParams>> started;
    std::vector<VoiceId> stopped;
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) override {
        started.emplace_back(clip->name, params);
        // The id comes from Audio's own sequence, and Stop is later handed a voice id to end.
        return Audio::NextVoiceId();
    }
    void Stop(VoiceId voice) override { stopped.push_back(voice); }
    void SetVolume(VoiceId, float) override {}
    void SetPaused(bool) override {}
};

TEST_F(AudioSourceTest, AnInstalledMixerReceivesTheVoices) {
    auto mixer = std::make_shared<CountingMixer>();
    Audio::SetMixer(mixer);
    AudioListener::volume = 0.5f;
    AudioSource* s = MakeSource();
    s->volume = 0.8f;
    s->loop = true;
    s->Play();
    s->Stop();
    // Taken out before the checks: a failed ASSERT leaves the test at once and would otherwise
    // keep this mixer installed for later tests.
    Audio::SetMixer(nullptr);
    ASSERT_EQ(mixer->started.size(), 1u);
    EXPECT_EQ(mixer->started[0].first, "beep");
    // The voice gets the source's volume times the listener's: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(mixer->started[0].second.volume, 0.4f);
    EXPECT_TRUE(mixer->started[0].second.loop);
    EXPECT_EQ(mixer->stopped.size(), 1u);
    EXPECT_EQ(Audio::playLog().size(), 1u) << "logged whichever mixer plays it";
}

}  // namespace
