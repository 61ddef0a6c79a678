#include "platform/app/desktop/SdlMixer.h"

#include <alsa/error.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

constexpr int kChannels = 48;

// Linear resampling to stereo at the device rate; pitch shortens or stretches the clip.
std::vector<Sint16> Convert(const AudioClip& clip, int deviceRate, float pitch) {
    const int frames = clip.samples();
    const int ch = std::max(1, clip.channels);
    const double step = static_cast<double>(clip.frequency) * pitch / deviceRate;
    const int outFrames = step > 0 ? static_cast<int>(frames / step) : 0;
    std::vector<Sint16> out(static_cast<size_t>(outFrames) * 2);
    auto sample = [&](int frame, int channel) {
        frame = std::clamp(frame, 0, frames - 1);
        return clip.data[static_cast<size_t>(frame) * ch + std::min(channel, ch - 1)];
    };
    for (int i = 0; i < outFrames; ++i) {
        double pos = i * step;
        int f = static_cast<int>(pos);
        float t = static_cast<float>(pos - f);
        for (int c = 0; c < 2; ++c) {
            float v = sample(f, c) * (1 - t) + sample(f + 1, c) * t;
            out[static_cast<size_t>(i) * 2 + c] = static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return out;
}

// ALSA prints its own errors to stderr (eight lines on a machine without a sound card) before
// SDL gives up on it; SDL's error text says the same in the one line the game prints.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::shared_ptr<SdlMixer> SdlMixer::Open(std::string* error) {
    // Audio stays up between mixers; a different driver asked for since then starts it afresh.
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    const char* current = SDL_GetCurrentAudioDriver();
    if (SDL_WasInit(SDL_INIT_AUDIO) && asked && (!current || SDL_strcmp(asked, current) != 0))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    snd_lib_error_set_handler(SilentAlsaError);
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = std::string("no audio device: ") + Mix_GetError();
        return nullptr;
    }
    std::shared_ptr<SdlMixer> mixer(new SdlMixer());
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&mixer->frequency_, &format, &channels);
    Mix_AllocateChannels(kChannels);
    mixer->channelVoice_.assign(kChannels, 0);
    return mixer;
}

// The audio subsystem stays up (as the video one does): only the device is closed.
SdlMixer::~SdlMixer() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
}

Mix_Chunk* SdlMixer::ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch) {
    const int pitchKey = static_cast<int>(std::lround(pitch * 1000));
    auto& slot = chunks_[{clip.get(), pitchKey}];
    if (slot && slot->clip.lock() == clip) return &slot->chunk;
    if (slot) {
        // A new clip at a dead clip's address: the old sound must stop before its samples go.
        for (int c = 0; c < static_cast<int>(channelVoice_.size()); ++c)
            if (Mix_GetChunk(c) == &slot->chunk) Mix_HaltChannel(c);
    }
    slot = std::make_unique<Converted>();
    slot->clip = clip;
    slot->samples = Convert(*clip, frequency_, pitch);
    slot->chunk.allocated = 0;
    slot->chunk.abuf = reinterpret_cast<Uint8*>(slot->samples.data());
    slot->chunk.alen = static_cast<Uint32>(slot->samples.size() * sizeof(Sint16));
    slot->chunk.volume = MIX_MAX_VOLUME;
    return &slot->chunk;
}

double SdlMixer::ConvertedSeconds(const std::shared_ptr<AudioClip>& clip, float pitch) {
    constexpr double kBytesPerFrame = 2 * sizeof(Sint16);  // 16-bit stereo
    return ChunkFor(clip, pitch)->alen / (kBytesPerFrame * frequency_);
}

VoiceId SdlMixer::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) {
    VoiceId voice = Audio::NextVoiceId();
    if (!clip || clip->samples() == 0 || params.pitch <= 0) return voice;
    DropDeadClips();
    Mix_Chunk* chunk = ChunkFor(clip, params.pitch);
    if (chunk->alen == 0) return voice;
    int channel = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
    if (channel < 0) return voice;  // every channel busy: this sound is dropped, the game goes on
    Mix_Volume(channel, MixVolume(params.volume));
    channelVoice_[channel] = voice;
    return voice;
}

int SdlMixer::ChannelOf(VoiceId voice) const {
    for (int c = 0; c < static_cast<int>(channelVoice_.size()); ++c)
        if (channelVoice_[c] == voice && Mix_Playing(c)) return c;
    return -1;
}

void SdlMixer::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice_[channel] = 0;
    }
}

void SdlMixer::SetVolume(VoiceId voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlMixer::SetPaused(bool paused) {
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

int SdlMixer::playingChannels() const { return Mix_Playing(-1); }

// A converted clip whose AudioClip is gone is freed once no channel plays it.
void SdlMixer::DropDeadClips() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool inUse = false;
        if (it->second->clip.expired()) {
            for (int c = 0; c < static_cast<int>(channelVoice_.size()) && !inUse; ++c)
                inUse = Mix_Playing(c) && Mix_GetChunk(c) == &it->second->chunk;
        }
        if (it->second->clip.expired() && !inUse) it = chunks_.erase(it);
        else ++it;
    }
}

}  // namespace platform
