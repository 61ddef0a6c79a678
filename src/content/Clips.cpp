#include "content/Clips.h"

#include <cmath>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"

using platform::AudioClip;

namespace zentara::Clips {
namespace {

constexpr int kRate = 22050;

// The phase counts cycles, not radians, so a caller adds frequency / kRate to it for each sample.
float Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0f : -1.0f; }
// Falls from 1 at phase 0 to -1 at phase 0.5 and climbs back. A negative phase would leave that
// range, because fmod keeps the sign.
float Triangle(double phase) { return static_cast<float>(4.0 * std::fabs(std::fmod(phase, 1.0) - 0.5) - 1.0); }

// Small deterministic noise so the clips are the same on every run.
struct Noise {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 run from 0 to just under 2, so the result lies from -1
        // to just under 1. The low bits are dropped because they repeat soonest in this kind of
        // generator.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

Clip Make(const std::string& name, float seconds) {
    // The length is cut to whole samples: 0.35 s gives 7717.
    return AudioClip::Create(name, static_cast<int>(seconds * kRate), 1, kRate);
}

// A crackling arc: noise chopped by a fast square, with a falling buzz under it.
Clip MakeZap() {
    Clip clip = Make("Zap", 0.35f);
    Noise noise{7};
    double phase = 0;
    for (int i = 0; i < clip->samples(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Summing the phase keeps the wave unbroken while the pitch falls from 220 to 178 Hz over
        // the clip.
        phase += (220.0 - 120.0 * t) / kRate;
        const float gate = Square(t * 60.0) > 0 ? 1.0f : 0.3f;
        const float fade = 1.0f - t / 0.35f;
        clip->data[static_cast<std::size_t>(i)] = fade * (0.35f * noise.Next() * gate + 0.25f * Square(phase));
    }
    return clip;
}

// A boom: low rumble and noise with a quick attack and a long tail.
Clip MakeExplosion() {
    Clip clip = Make("Explosion", 1.2f);
    Noise noise{11};
    double phase = 0;
    float low = 0;
    for (int i = 0; i < clip->samples(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += (70.0 - 30.0 * t) / kRate;
        low += 0.08f * (noise.Next() - low);  // a one-pole low pass keeps the rumble dark
        // Full level is reached after 5 ms; by the end, at 1.2 s, the tail has sunk to about 2 %.
        const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-3.2f * t);
        clip->data[static_cast<std::size_t>(i)] = envelope * (0.8f * low * 3.0f + 0.3f * std::sin(6.2831853f * static_cast<float>(phase)));
    }
    return clip;
}

// A hum of two detuned tones that loops without a click (whole periods).
Clip MakeHum() {
    Clip clip = Make("PortalHum", 2.0f);
    for (int i = 0; i < clip->samples(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // In 2 s the wobble makes 2 cycles and the tones 220 and 330. A new length or pitch must
        // keep these whole, or the loop clicks.
        const double wobble = 0.5 + 0.5 * std::sin(6.283185307 * 1.0 * t);
        clip->data[static_cast<std::size_t>(i)] =
            static_cast<float>(0.18 * std::sin(6.283185307 * 110.0 * t) + 0.12 * wobble * std::sin(6.283185307 * 165.0 * t));
    }
    return clip;
}

struct Voice {
    float baseHz;
    float (*wave)(double);
    float volume;
};

// The phase step of the lead in an eighth of a beat. An eighth past the second (float rounding
// at the very end of a loop) is worked out as it comes.
double EighthStep(const std::vector<double>& table, const Voice& lead, int beatIndex, int eighth,
                  const std::vector<int>& roots, const int* arpeggio) {
    if (eighth == 0 || eighth == 1) return table[static_cast<std::size_t>(beatIndex * 2 + eighth)];
    const int root = roots[static_cast<std::size_t>(beatIndex / 4)];
    const int step = arpeggio[(beatIndex * 2 + eighth) % 4];
    return lead.baseHz * std::pow(2.0, (root + step) / 12.0) / kRate;
}

// A loop of `bars` bars at `bpm`: a bass note per beat and an arpeggio of eighths over it.
Clip MakeMusic(const std::string& name, float bpm, const std::vector<int>& roots, Voice bass, Voice lead) {
    const float beat = 60.0f / bpm;
    const int beats = static_cast<int>(roots.size()) * 4;
    Clip clip = Make(name, beat * beats);
    const int arpeggio[4] = {0, 3, 7, 10};
    // Each beat and eighth plays one pitch: its phase steps are worked out once, not per sample.
    std::vector<double> bassStep(static_cast<std::size_t>(beats)), leadStep(static_cast<std::size_t>(beats) * 2);
    for (int b = 0; b < beats; ++b) {
        const int root = roots[static_cast<std::size_t>(b / 4)];
        bassStep[static_cast<std::size_t>(b)] = bass.baseHz * std::pow(2.0, root / 12.0) / kRate;
        for (int eighth = 0; eighth < 2; ++eighth) {
            const int step = arpeggio[(b * 2 + eighth) % 4];
            leadStep[static_cast<std::size_t>(b * 2 + eighth)] = lead.baseHz * std::pow(2.0, (root + step) / 12.0) / kRate;
        }
    }
    double bassPhase = 0, leadPhase = 0;
    for (int i = 0; i < clip->samples(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const int beatIndex = std::min(beats - 1, static_cast<int>(t / beat));
        const float inBeat = t - beatIndex * beat;
        const int eighth = static_cast<int>(inBeat / (beat * 0.5f));
        bassPhase += bassStep[static_cast<std::size_t>(beatIndex)];
        leadPhase += EighthStep(leadStep, lead, beatIndex, eighth, roots, arpeggio);
        const float bassEnv = std::exp(-4.0f * inBeat);
        const float leadEnv = std::exp(-9.0f * std::fmod(inBeat, beat * 0.5f));
        clip->data[static_cast<std::size_t>(i)] =
            bass.volume * bassEnv * bass.wave(bassPhase) + lead.volume * leadEnv * lead.wave(leadPhase);
    }
    return clip;
}

// Three short beeps a second apart and a long high one as the match starts.
Clip MakeCountdown() {
    Clip clip = Make("Countdown", 3.6f);
    for (int i = 0; i < clip->samples(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const int second = static_cast<int>(t);
        const float inBeep = t - static_cast<float>(second);
        const bool last = second == 3;
        const float length = last ? 0.5f : 0.15f;
        // Between beeps the sample stays as Create left it.
        if (inBeep > length) continue;
        const float hz = last ? 1320.0f : 880.0f;
        const float envelope = std::min(1.0f, inBeep * 400.0f) * (1.0f - inBeep / length);
        clip->data[static_cast<std::size_t>(i)] = 0.35f * envelope * Square(static_cast<double>(hz) * t);
    }
    return clip;
}

}  // namespace

Clip Countdown() {
    static Clip clip = MakeCountdown();
    return clip;
}

Clip Laser() {
    static Clip clip = AudioClip::Sweep("Laser", 1800.0f, 300.0f, 0.18f, 0.35f, kRate);
    return clip;
}

Clip Zap() {
    static Clip clip = MakeZap();
    return clip;
}

Clip Explosion() {
    static Clip clip = MakeExplosion();
    return clip;
}

Clip Spark() {
    static Clip clip = AudioClip::Noise("Spark", 0.12f, 0.3f, 3, kRate);
    return clip;
}

Clip PortalTransition() {
    static Clip clip = AudioClip::Sweep("PortalTransition", 120.0f, 900.0f, 0.9f, 0.4f, kRate);
    return clip;
}

Clip PortalHum() {
    static Clip clip = MakeHum();
    return clip;
}

Clip Click() {
    static Clip clip = AudioClip::Tone("Click", 1200.0f, 0.05f, 0.4f, kRate);
    return clip;
}

namespace {

struct Music {
    std::vector<Clip> game, menu;
};

Music MakeAllMusic() {
    Music music;
    music.game = {
        MakeMusic("Arena Pulse", 128, {0, 0, 3, -2}, {55.0f, Square, 0.18f}, {220.0f, Triangle, 0.16f}),
        MakeMusic("Portal Storm", 140, {0, 5, 3, 7}, {55.0f, Triangle, 0.25f}, {330.0f, Square, 0.08f}),
    };
    music.menu = {
        MakeMusic("Neon Lobby", 96, {0, 5, -4, -2}, {55.0f, Triangle, 0.22f}, {440.0f, Triangle, 0.10f}),
    };
    return music;
}

// The music, made once: on a worker thread once StartMakingMusic ran, else by the first caller.
std::once_flag musicStarted;
std::shared_future<Music> music;

const Music& TheMusic() {
    std::call_once(musicStarted, [] { music = std::async(std::launch::deferred, MakeAllMusic).share(); });
    return music.get();
}

}  // namespace

void StartMakingMusic() {
    std::call_once(musicStarted, [] { music = std::async(std::launch::async, MakeAllMusic).share(); });
}

const std::vector<Clip>& GameMusic() { return TheMusic().game; }

const std::vector<Clip>& MenuMusic() { return TheMusic().menu; }

}  // namespace zentara::Clips
