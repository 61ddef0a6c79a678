// The web backend's sounds, through the page's Web Audio context: each clip goes to the page
// once as an AudioBuffer (again if its clip was freed and another took its place), and a voice
// is a buffer source through a gain node of its own. The context starts suspended in most
// browsers; the page resumes it at the first tap or click.
#pragma once

#include <map>
#include <memory>

#include "platform/audio/Mixer.h"

namespace platform {

class WebMixer : public Mixer {
public:
    /// Null when the browser has no Web Audio.
    static std::shared_ptr<WebMixer> Open();
    ~WebMixer() override;

    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(bool paused) override;

private:
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        int id = 0;  // the page's buffer; 0: none could be made
    };
    int BufferOf(const std::shared_ptr<AudioClip>& clip);
    void DropDeadClips();

    std::map<const AudioClip*, Buffer> buffers_;
};

}  // namespace platform
