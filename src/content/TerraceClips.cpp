// The terrace's sounds, synthesised once on first use.
#include <cmath>

#include "content/Clips.h"

using platform::AudioClip;

namespace zentara::Clips {
namespace {

constexpr int kRate = 22050;

// A growl: a buzzing saw whose pitch sags, with a slow tremble, under a breath of noise.
Clip MakeRoar() {
    const float seconds = 1.4f;
    Clip clip = AudioClip::Create("Roar", static_cast<int>(seconds * kRate), 1, kRate);
    std::uint32_t noise = 5;
    double phase = 0;
    for (int i = 0; i < clip->samples(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The phase counts cycles, not radians. Adding frequency / rate per sample keeps the wave
        // unbroken while the pitch changes: it sags from 150 Hz to 80 Hz over 1.4 s, swaying 12 Hz
        // either way seven times a second.
        phase += (150.0 - 70.0 * t / seconds + 12.0 * std::sin(6.2831853 * 7.0 * t)) / kRate;
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 give 0 to just under 2, so the breath spans -1 to just
        // under 1. The fixed seed makes the growl the same on every run.
        const float breath = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
        const float saw = static_cast<float>(2.0 * std::fmod(phase, 1.0) - 1.0);
        // Reaches full attack after 1/12 s and fades in a straight line towards zero, so neither
        // end clicks. The weights below keep the peaks within 0.6.
        const float envelope = std::min(1.0f, t * 12.0f) * (1.0f - t / seconds);
        clip->data[static_cast<std::size_t>(i)] = envelope * (0.45f * saw + 0.15f * breath);
    }
    return clip;
}

}  // namespace

// The static hands every caller the same clip: the mech bot and the turret both use this one.
Clip Incoming() {
    static Clip clip = AudioClip::Sweep("Incoming", 1400.0f, 250.0f, 0.3f, 0.3f, kRate);
    return clip;
}

Clip Stomp() {
    static Clip clip = AudioClip::Sweep("Stomp", 120.0f, 45.0f, 0.3f, 0.6f, kRate);
    return clip;
}

Clip MissileLaunch() {
    static Clip clip = AudioClip::Noise("MissileLaunch", 0.35f, 0.35f, 17, kRate);
    return clip;
}

Clip TurretOpen() {
    static Clip clip = AudioClip::Sweep("TurretOpen", 180.0f, 520.0f, 0.5f, 0.35f, kRate);
    return clip;
}

Clip ShellShot() {
    static Clip clip = AudioClip::Sweep("ShellShot", 600.0f, 140.0f, 0.15f, 0.45f, kRate);
    return clip;
}

Clip MineLand() {
    static Clip clip = AudioClip::Tone("MineLand", 260.0f, 0.08f, 0.4f, kRate);
    return clip;
}

Clip MineWake() {
    static Clip clip = AudioClip::Sweep("MineWake", 500.0f, 1500.0f, 0.25f, 0.3f, kRate);
    return clip;
}

Clip Teleport() {
    static Clip clip = AudioClip::Sweep("Teleport", 2200.0f, 300.0f, 0.35f, 0.3f, kRate);
    return clip;
}

Clip Roar() {
    static Clip clip = MakeRoar();
    return clip;
}

Clip FarPortalOpen() {
    static Clip clip = AudioClip::Sweep("FarPortalOpen", 50.0f, 600.0f, 1.6f, 0.5f, kRate);
    return clip;
}

}  // namespace zentara::Clips
