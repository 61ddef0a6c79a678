// Music by scene and the button click.
#include <gtest/gtest.h>

#include <set>

#include "services/AudioManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/Mixer.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// The scene registry is static and outlives a test, so it is emptied on both sides of each one;
// otherwise a scene registered here would still be there for the next test.
class AudioManagerTest : public zentara::test::EngineTest {
protected:
    AudioManagerTest() { SceneManager::ClearRegistry(); }
    ~AudioManagerTest() override { SceneManager::ClearRegistry(); }

    /// Loads a scene of that index and name holding one manager; returns it after its first frame.
    AudioManager& SceneWithMusic(int index, const std::string& name, bool playRandomMusic = true) {
        // The builder stays in the registry after this method has returned, so it captures the
        // flag by value.
        SceneManager::Register(index, name, [playRandomMusic] {
            GameObject* go = GameObject::Create("Audio");
            auto* m = go->AddComponent<AudioManager>();
            m->playRandomMusic = playRandomMusic;
            m->audioSource = go->AddComponent<AudioSource>();
            // With playOnAwake off, a source found playing was started through the manager, which
            // is what the tests want to prove.
            m->audioSource->playOnAwake = false;
            m->sfx = GameObject::Create("Sfx", &go->transform())->AddComponent<AudioSource>();
            m->sfx->playOnAwake = false;
            for (int i = 0; i < 3; ++i) {
                m->menuClips.push_back(AudioClip::Tone("menu" + std::to_string(i), 220, 2));
                m->gameClips.push_back(AudioClip::Tone("game" + std::to_string(i), 330, 2));
            }
            m->sfxClips.push_back(AudioClip::Tone("click", 880, 0.1f));
        });
        SceneManager::LoadSceneImmediately(index);
        Frames(1);
        // The manager was created inside the builder, so the static instance is the way to reach
        // it from here.
        return *AudioManager::instance;
    }
};

TEST_F(AudioManagerTest, TheMainMenuPlaysAMenuClipAndEveryOtherSceneAGameClip) {
    struct Case {
        int index;
        const char* name;
        const char* prefix;
    } cases[] = {{1, "1_MainMenu", "menu"}, {2, "Game", "game"}, {0, "ViewSelection", "game"}};
    for (const Case& c : cases) {
        std::set<std::string> picked;
        // If each of the three clips is equally likely, 30 loads miss one of them with a chance of
        // about 3 × (2/3)^30, or 1 in 60,000 per scene.
        for (int run = 0; run < 30; ++run) {
            AudioManager& m = SceneWithMusic(c.index, c.name);
            ASSERT_NE(m.audioSource->clip, nullptr);
            EXPECT_TRUE(m.audioSource->isPlaying());
            picked.insert(m.audioSource->clip->name);
        }
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the name begins with the prefix.
        for (const std::string& name : picked) EXPECT_EQ(name.rfind(c.prefix, 0), 0u) << name;
        EXPECT_EQ(picked.size(), 3u) << c.name << ": every clip of the list can be picked";
    }
}

TEST_F(AudioManagerTest, WithoutRandomMusicTheSceneStartsSilentUntilAClipIsPlayed) {
    AudioManager& m = SceneWithMusic(2, "Game", false);
    EXPECT_FALSE(m.audioSource->isPlaying());
    auto clip = AudioClip::Tone("boss", 110, 2);
    m.PlayClip(clip);
    EXPECT_EQ(m.audioSource->clip, clip);
    EXPECT_TRUE(m.audioSource->isPlaying());
}

TEST_F(AudioManagerTest, TwoQuickClicksRestartTheClickSound) {
    AudioManager& m = SceneWithMusic(1, "1_MainMenu");
    m.PlayButtonClick();
    // The click lasts 0.1 s, so it is still sounding after 0.04 s. Without a restart the source
    // would stand near 0.04 s, above the 0.02 s limit below.
    RunSeconds(0.04);
    m.PlayButtonClick();
    EXPECT_EQ(Audio::PlayCount("click"), 2);
    EXPECT_LT(m.sfx->time(), 0.02f) << "the second click plays from its start";
}

TEST_F(AudioManagerTest, AnEmptyListPlaysNothingAndTheNewestManagerIsTheInstance) {
    AudioManager& first = SceneWithMusic(2, "Game");
    GameObject* go = Make("Silent");
    auto* silent = go->AddComponent<AudioManager>();
    silent->audioSource = go->AddComponent<AudioSource>();
    // Checked before any frame has run: adding the component is enough to take over the instance.
    EXPECT_EQ(AudioManager::instance.get(), silent);
    Frames(1);
    EXPECT_FALSE(silent->audioSource->isPlaying());
    // Taking over the instance does not stop the music of the earlier manager.
    EXPECT_TRUE(first.audioSource->isPlaying());
}

}  // namespace
