// The engine's Mixer over SDL2_mixer: each voice plays on a mixer channel. Clips are converted
// once per pitch to the device's format (16-bit stereo at its rate) and kept while they live.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/Mixer.h"

namespace platform {

class SdlMixer : public Mixer {
public:
    /// Opens the audio device; nullptr (and a one-line reason) when there is none.
    static std::shared_ptr<SdlMixer> Open(std::string* error);
    ~SdlMixer() override;

    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(bool paused) override;

    /// Channels playing right now.
    int playingChannels() const;
    /// Seconds a clip lasts at a pitch once converted to the device's rate (converts it if needed).
    double ConvertedSeconds(const std::shared_ptr<AudioClip>& clip, float pitch);
    int deviceFrequency() const { return frequency_; }

private:
    struct Converted {
        std::weak_ptr<AudioClip> clip;
        std::vector<Sint16> samples;   // stereo frames at the device rate
        Mix_Chunk chunk{};
    };
    SdlMixer() = default;
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch);
    int ChannelOf(VoiceId voice) const;
    void DropDeadClips();

    int frequency_ = 44100;
    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Converted>> chunks_;  // by clip and pitch ‰
    std::vector<VoiceId> channelVoice_;  // the voice each channel last started
};

}  // namespace platform
