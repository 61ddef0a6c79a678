/*
 * Plays sounds by handing each request to the page's script, which keeps buffers and voices under
 * numeric ids. Start uploads a clip's samples on first use and reuses that buffer afterwards; Stop
 * and SetVolume name a voice by the id Start returned. The map holds clips weakly, so it keeps
 * none alive.
 */
#include "platform/app/web/WebMixer.h"

#include <emscripten.h>

namespace platform {

std::shared_ptr<WebMixer> WebMixer::Open() {
    if (EM_ASM_INT({ return Module.zentaraPage.audioOpen(); }) == 0) return nullptr;
    return std::shared_ptr<WebMixer>(new WebMixer());
}

WebMixer::~WebMixer() {
    EM_ASM({ Module.zentaraPage.audioClose(); });
}

// A clip freed by the game gives its buffer back; its address may come again for another clip.
void WebMixer::DropDeadClips() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            EM_ASM({ Module.zentaraPage.audioFree($0); }, it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

int WebMixer::BufferOf(const std::shared_ptr<AudioClip>& clip) {
    auto found = buffers_.find(clip.get());
    if (found != buffers_.end() && !found->second.clip.expired()) return found->second.id;
    // Must come before the insert: when a dead clip's address is reused, overwriting its entry
    // would lose the old id, and the page's buffer could not be freed.
    DropDeadClips();
    // Passes whole frames only: 7 floats in 2 channels make 3 frames, so 6 floats.
    const int id = EM_ASM_INT({ return Module.zentaraPage.audioBuffer($0, $1, $2, $3); }, clip->data.data(),
                              static_cast<int>(clip->samples()) * clip->channels, clip->channels, clip->frequency);
    // An id of 0 is stored too, so a refused clip is not uploaded again while it lives.
    buffers_[clip.get()] = Buffer{clip, id};
    return id;
}

VoiceId WebMixer::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) {
    const VoiceId voice = Audio::NextVoiceId();
    if (!clip || clip->samples() == 0 || clip->channels <= 0 || params.pitch <= 0) return voice;
    const int buffer = BufferOf(clip);
    if (buffer == 0) return voice;  // the page could not hold it: this sound is dropped, the game goes on
    // The 64-bit id crosses as a double, exact up to 2^53.
    EM_ASM({ Module.zentaraPage.audioStart($0, $1, $2, $3, $4); }, static_cast<double>(voice), buffer, params.volume,
           params.pitch, params.loop ? 1 : 0);
    return voice;
}

void WebMixer::Stop(VoiceId voice) {
    EM_ASM({ Module.zentaraPage.audioStop($0); }, static_cast<double>(voice));
}

void WebMixer::SetVolume(VoiceId voice, float volume) {
    EM_ASM({ Module.zentaraPage.audioVolume($0, $1); }, static_cast<double>(voice), volume);
}

void WebMixer::SetPaused(bool paused) {
    EM_ASM({ Module.zentaraPage.audioPaused($0 != 0); }, paused ? 1 : 0);
}

}  // namespace platform
