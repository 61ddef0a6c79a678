// Where sounds go: an abstract sink. The desktop backend installs one over SDL2_mixer; without one
// (headless) the RecordingMixer keeps every request so tests can read what was played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

using VoiceId = std::uint64_t;

struct VoiceParams {
    float volume = 1.0f;  // source volume × one-shot scale × listener volume
    float pitch = 1.0f;
    bool loop = false;
};

class Mixer {
public:
    virtual ~Mixer() = default;
    /// Starts a voice; the clip outlives it (shared). Returns an id unique for the run.
    virtual VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPaused(bool paused) = 0;
};

/// One play request as the game made it.
struct PlayRecord {
    std::string source;    // the AudioSource's object name
    std::string clip;      // the clip's name
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    double realtime = 0;   // Time::realtimeSinceStartup at the request
};

class RecordingMixer : public Mixer {
public:
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    /// Voices started and not stopped (whether or not their clip has run out).
    int activeVoices() const { return static_cast<int>(active_.size()); }
    bool paused() const { return paused_; }

private:
    std::vector<VoiceId> active_;
    bool paused_ = false;
};

namespace Audio {
/// The installed mixer (the recording one unless a backend installed its own).
Mixer& mixer();
/// Installs the backend's mixer; null puts the recording one back.
void SetMixer(std::shared_ptr<Mixer> mixer);
/// Every Play and PlayOneShot since the last reset, oldest first, whichever mixer is installed.
const std::vector<PlayRecord>& playLog();
void Record(PlayRecord record);
/// Play records of one clip name.
int PlayCount(const std::string& clipName);
VoiceId NextVoiceId();
void ResetForTests();
}  // namespace Audio

}  // namespace platform
