/*
 * Holds the process-wide audio state: the installed mixer, a fallback that only tracks voice ids,
 * the play log and the voice counter. Sources log through Record separately from starting a voice,
 * so the log does not depend on which mixer is active.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace platform {

VoiceId RecordingMixer::Start(const std::shared_ptr<AudioClip>&, const VoiceParams&) {
    VoiceId id = Audio::NextVoiceId();
    active_.push_back(id);
    return id;
}

void RecordingMixer::Stop(VoiceId voice) { std::erase(active_, voice); }

void RecordingMixer::SetVolume(VoiceId, float) {}

namespace Audio {
namespace {

// A long session plays many sounds; only the recent history is kept.
constexpr std::size_t kLogLimit = 4096;

struct State {
    std::shared_ptr<Mixer> installed;
    RecordingMixer recording;
    std::vector<PlayRecord> log;
    VoiceId lastVoice = 0;
};

// Built on first use, so callers do not depend on static initialisation order.
State& S() {
    static State state;
    return state;
}

}  // namespace

Mixer& mixer() { return S().installed ? *S().installed : S().recording; }

void SetMixer(std::shared_ptr<Mixer> m) { S().installed = std::move(m); }

const std::vector<PlayRecord>& playLog() { return S().log; }

void Record(PlayRecord record) {
    auto& log = S().log;
    // Dropping the oldest 2048 at once avoids shifting the whole vector on every later record;
    // PlayCount no longer sees them.
    if (log.size() >= kLogLimit) log.erase(log.begin(), log.begin() + kLogLimit / 2);
    log.push_back(std::move(record));
}

int PlayCount(const std::string& clipName) {
    return static_cast<int>(std::count_if(S().log.begin(), S().log.end(), [&](const PlayRecord& r) { return r.clip == clipName; }));
}

// The first id is 1, leaving 0 free to mean no voice.
VoiceId NextVoiceId() { return ++S().lastVoice; }

void ResetForTests() {
    S().log.clear();
    S().recording = RecordingMixer{};
    AudioListener::volume = 1.0f;
    AudioListener::SetPause(false);
}

}  // namespace Audio
}  // namespace platform
