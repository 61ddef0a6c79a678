/*
 * Synthesises mono sounds as float samples in memory. Each generator turns a length in seconds
 * into a frame count, has Create check the format and allocate a silent buffer, then overwrites
 * each sample with a waveform scaled by the volume and a shared edge fade. Nothing is kept between
 * calls, and the noise depends only on its arguments.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {
namespace {

constexpr double kTau = 6.283185307179586;
// Fades at the ends of synthesised sounds keep the speaker from clicking.
constexpr float kFadeSeconds = 0.005f;

// Rounds to the nearest frame, so 0.5 s at 44100 gives 22050; a negative length becomes an empty
// clip instead of making Create throw.
int Frames(float seconds, int frequency) { return std::max(0, static_cast<int>(std::lround(seconds * frequency))); }

// At 44100 Hz the fade spans 220.5 frames, so the first and last frames both get 1/220.5. In a
// clip shorter than two fades the nearer edge wins and the gain never reaches 1.
float Envelope(int i, int frames, int frequency) {
    const float fade = std::max(1.0f, kFadeSeconds * frequency);
    return std::min({1.0f, (i + 1) / fade, (frames - i) / fade});
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels, int frequency) {
    if (channels <= 0 || frequency <= 0 || frames < 0)
        throw std::invalid_argument("AudioClip " + name + ": channels and frequency must be positive, frames not negative");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->frequency = frequency;
    clip->data.assign(static_cast<std::size_t>(frames) * channels, 0.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, float seconds, float volume, int frequency) {
    auto clip = Create(std::move(name), Frames(seconds, frequency), 1, frequency);
    const int n = clip->samples();
    for (int i = 0; i < n; ++i)
        clip->data[i] = volume * Envelope(i, n, frequency) * static_cast<float>(std::sin(kTau * hz * i / frequency));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, float seconds, float volume, std::uint32_t seed, int frequency) {
    auto clip = Create(std::move(name), Frames(seconds, frequency), 1, frequency);
    const int n = clip->samples();
    // A xorshift state of zero would stay zero for good, so seed 0 yields the same noise as seed
    // 1.
    std::uint32_t state = seed ? seed : 1;
    for (int i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        const float decay = 1.0f - static_cast<float>(i) / std::max(1, n);
        clip->data[i] = volume * decay * Envelope(i, n, frequency) * white;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Sweep(std::string name, float fromHz, float toHz, float seconds, float volume, int frequency) {
    auto clip = Create(std::move(name), Frames(seconds, frequency), 1, frequency);
    const int n = clip->samples();
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 lands the last frame exactly on toHz; a one-frame clip would otherwise
        // divide by zero.
        const double hz = fromHz + (toHz - fromHz) * (n > 1 ? static_cast<double>(i) / (n - 1) : 0.0);
        phase += kTau * hz / frequency;  // integrating the pitch keeps the wave continuous
        clip->data[i] = volume * Envelope(i, n, frequency) * static_cast<float>(std::sin(phase));
    }
    return clip;
}

}  // namespace platform
