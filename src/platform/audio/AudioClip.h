// A sound: interleaved PCM float samples in [-1, 1], loaded or synthesised.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    std::string name;
    int channels = 1;
    int frequency = 44100;           // sample frames per second
    std::vector<float> data;         // frames × channels, interleaved

    /// Sample frames (per channel).
    int samples() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }
    /// Seconds.
    float length() const { return frequency > 0 ? static_cast<float>(samples()) / frequency : 0.0f; }

    /// Empty (silent) clip of the given frames; channels and frequency must be positive.
    static std::shared_ptr<AudioClip> Create(std::string name, int frames, int channels, int frequency);
    /// A sine tone with short fades at both ends (no clicks).
    static std::shared_ptr<AudioClip> Tone(std::string name, float hz, float seconds, float volume = 0.5f,
                                           int frequency = 44100);
    /// White noise from a seeded generator, fading out linearly (hits, explosions).
    static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float volume = 0.5f,
                                            std::uint32_t seed = 1, int frequency = 44100);
    /// A sine whose pitch moves linearly from fromHz to toHz (portals, warps, lasers).
    static std::shared_ptr<AudioClip> Sweep(std::string name, float fromHz, float toHz, float seconds,
                                            float volume = 0.5f, int frequency = 44100);
};

}  // namespace platform
