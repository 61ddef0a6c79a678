// A sound source on an object. isPlaying follows the clip's length on real time (pitch scales it;
// a looping source plays until stopped). Sound runs on while the game is paused (time scale 0).
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;      // 0..1
    float pitch = 1.0f;       // playback speed; <= 0 plays nothing
    bool playOnAwake = true;  // plays the clip when the object becomes active
    bool mute = false;
    float spatialBlend = 0.0f;

    /// Plays the clip from its start (restarting it if it plays); nothing without a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Plays a clip over whatever plays, at volume × volumeScale; not stopped by Stop().
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// The main clip is playing (one-shots do not count).
    bool isPlaying() const;
    /// Seconds into the main clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    VoiceParams Params(float scale, bool looping) const;

    VoiceId voice_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;   // realtime the clip would have started had it never paused
    double pausedAt_ = 0;
    std::shared_ptr<AudioClip> playingClip_;
};

/// The ears of the scene; the master volume and pause apply to every source.
class AudioListener : public Component {
public:
    static inline float volume = 1.0f;
    static void SetPause(bool paused);
    static bool pause();
};

}  // namespace platform
