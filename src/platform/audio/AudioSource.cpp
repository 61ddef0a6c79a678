/*
 * Plays clips through the current mixer while keeping its own clock: playing state and position
 * come from real time and the stored start, not from the mixer. Mute, source volume and listener
 * volume are multiplied together when a voice starts or is unpaused.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

double Now() { return Time::realtimeSinceStartup; }
bool listenerPaused = false;

}  // namespace

VoiceParams AudioSource::Params(float scale, bool looping) const {
    return VoiceParams{mute ? 0.0f : volume * scale * AudioListener::volume, pitch, looping};
}

void AudioSource::Play() {
    Stop();
    if (!clip || pitch <= 0) return;
    // Holding a separate reference keeps the timing tied to the clip that was started, even if the
    // public clip field is reassigned meanwhile.
    playingClip_ = clip;
    playing_ = true;
    startedAt_ = Now();
    voice_ = Audio::mixer().Start(clip, Params(1.0f, loop));
    // The log takes the source's own volume, without mute or listener volume.
    Audio::Record(PlayRecord{gameObject().name, clip->name, volume, pitch, loop, false, Now()});
}

void AudioSource::Stop() {
    if (voice_) Audio::mixer().Stop(voice_);
    voice_ = 0;
    playing_ = false;
    paused_ = false;
    playingClip_.reset();
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
    pausedAt_ = Now();
    if (voice_) Audio::mixer().SetVolume(voice_, 0);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at 15
    // gives 13, so the position is still 2 s at pitch 1.
    startedAt_ += Now() - pausedAt_;
    if (voice_) Audio::mixer().SetVolume(voice_, Params(1.0f, loop).volume);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // The voice id is not kept, which is why Stop cannot reach a one-shot.
    Audio::mixer().Start(oneShot, Params(volumeScale, false));
    Audio::Record(PlayRecord{gameObject().name, oneShot->name, volume * volumeScale, pitch, false, true, Now()});
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !playingClip_) return false;
    if (paused_) return false;
    if (loop) return true;
    // Pitch shortens the real time needed: a 3 s clip at pitch 2 ends after 1.5 s.
    return Now() - startedAt_ < playingClip_->length() / pitch;
}

float AudioSource::time() const {
    if (!playing_ || !playingClip_) return 0.0f;
    const double at = (paused_ ? pausedAt_ : Now()) - startedAt_;
    const double length = playingClip_->length();
    const double t = at * pitch;
    if (length <= 0) return 0.0f;
    return static_cast<float>(loop ? std::fmod(t, length) : std::min(t, length));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioListener::SetPause(bool paused) {
    listenerPaused = paused;
    Audio::mixer().SetPaused(paused);
}

bool AudioListener::pause() { return listenerPaused; }

}  // namespace platform
