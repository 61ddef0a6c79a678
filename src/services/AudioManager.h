// Background music of a scene, picked at random from the menu or the game list, and the click
// of the menu buttons. Each scene with music has its own manager; the newest is `instance`.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

class AudioManager : public platform::Component {
public:
    static inline platform::Ref<AudioManager> instance;

    bool playRandomMusic = true;  // start music before the first frame
    platform::Ref<platform::AudioSource> audioSource;  // plays the music
    std::vector<std::shared_ptr<platform::AudioClip>> menuClips;  // music of "1_MainMenu"
    std::vector<std::shared_ptr<platform::AudioClip>> gameClips;  // music of every other scene
    platform::Ref<platform::AudioSource> sfx;  // plays the click
    std::vector<std::shared_ptr<platform::AudioClip>> sfxClips;  // [0]: the button click

    void Awake() override { instance = this; }
    void Start() override;

    /// Plays a clip picked uniformly from this scene's list; an empty list plays nothing.
    void PlayRandom();
    /// Replaces what the music source plays with `audioClip`, from its start.
    void PlayClip(const std::shared_ptr<platform::AudioClip>& audioClip);
    /// Restarts the button click.
    void PlayButtonClick();
};
