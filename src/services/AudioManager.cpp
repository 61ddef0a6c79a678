/*
 * Chooses and starts a scene's music and plays the button click, each through its own audio
 * source.
 */
#include "services/AudioManager.h"

#include "platform/math/Random.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

void AudioManager::Start() {
    if (playRandomMusic) PlayRandom();
}

void AudioManager::PlayRandom() {
    const bool inMenu = SceneManager::GetActiveScene().name == "1_MainMenu";
    const auto& clips = inMenu ? menuClips : gameClips;
    // Returns before drawing an index, as an empty list has none; the music source is left as it
    // was.
    if (clips.empty()) return;
    PlayClip(clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))]);
}

void AudioManager::PlayClip(const std::shared_ptr<AudioClip>& audioClip) {
    audioSource->clip = audioClip;
    audioSource->Play();
}

void AudioManager::PlayButtonClick() {
    if (sfxClips.empty()) return;
    sfx->clip = sfxClips[0];
    sfx->Play();
}
