#include "platform/services/HouseAdArt.h"

#include <algorithm>
#include <cmath>

namespace platform::HouseAdArt {
namespace {

constexpr Color kSkyTop{0.03f, 0.0f, 0.10f, 1};
constexpr Color kSkyHorizon{0.30f, 0.02f, 0.32f, 1};
constexpr Color kGround{0.02f, 0.0f, 0.05f, 1};
constexpr Color kSunTop{1.0f, 0.85f, 0.25f, 1};
constexpr Color kSunBottom{1.0f, 0.15f, 0.6f, 1};

Color Add(Color a, Color b, float amount) {
    return {std::min(1.0f, a.r + b.r * amount), std::min(1.0f, a.g + b.g * amount), std::min(1.0f, a.b + b.b * amount), 1};
}

// How close a coordinate is to the nearest line of a lattice, as a soft glow 0..1.
float LineGlow(float distanceInPixels, float width) {
    return std::exp(-(distanceInPixels * distanceInPixels) / (width * width));
}

// u, v in 0..1 from the lower-left corner; the horizon at `horizon`, the sun's size a fraction of the height.
// `scroll` moves the grid that far toward the viewer, in squares.
Color NightAt(float u, float v, float aspect, float horizon, float sunX, float sunRadius, float pixelsHigh, float scroll) {
    if (v >= horizon) {
        const float up = (v - horizon) / (1 - horizon);
        Color sky = Color::Lerp(kSkyHorizon, kSkyTop, std::sqrt(up));
        const float dx = (u - sunX) * aspect, dy = v - horizon - sunRadius * 0.35f;
        const float fromSun = std::sqrt(dx * dx + dy * dy);
        if (fromSun < sunRadius) {
            const float across = (dy + sunRadius) / (2 * sunRadius);  // 0 at the bottom of the sun
            // The sun's lower half is cut by bands that widen toward the horizon.
            const bool cut = across < 0.5f && std::fmod(across * 14.0f, 1.0f) < (0.5f - across) * 1.2f;
            if (!cut) return Color::Lerp(kSunBottom, kSunTop, across);
        }
        return Add(sky, kNeonMagenta, 0.35f * std::exp(-fromSun * 6.0f));
    }
    // Below the horizon: a grid in perspective, lines bunching up toward the horizon.
    const float depth = (horizon - v) / horizon;            // 1 at the bottom edge, 0 at the horizon
    const float z = 1.0f / std::max(depth, 0.02f);          // distance along the ground
    const float x = (u - 0.5f) * aspect * z;                // across the ground
    const float pixelsPerZ = pixelsHigh * horizon * depth * depth;
    const float pixelsPerX = pixelsHigh * horizon * depth;
    const float toRow = std::abs(std::fmod(z + scroll + 1000.0f, 1.0f) - 0.5f) - 0.5f;
    const float toColumn = std::abs(std::fmod(x * 2.0f + 1000.5f, 1.0f) - 0.5f) * 0.5f;
    const float glow = std::max(LineGlow(toRow * pixelsPerZ, 1.6f), LineGlow(toColumn * pixelsPerX, 1.6f));
    const float fade = std::clamp(depth * 1.6f, 0.0f, 1.0f);
    return Add(Color::Lerp(kSkyHorizon, kGround, std::min(1.0f, depth * 3)), kNeonMagenta, glow * fade);
}

// `sky`, when given, is a picture of the same night whose rows above the horizon are taken as
// they are: only the ground moves from one frame of the loop to the next.
std::shared_ptr<Texture2D> Paint(int width, int height, const char* name, float horizon, float sunX, float sunRadius,
                                 int frame, float scroll = 0, const Texture2D* sky = nullptr) {
    auto texture = Texture2D::Create(width, height, name);
    const float aspect = static_cast<float>(width) / height;
    for (int y = 0; y < height; ++y) {
        if (sky && (y + 0.5f) / height >= horizon) {
            for (int x = 0; x < width; ++x) texture->SetPixel(x, y, sky->GetPixel(x, y));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            Color c = NightAt((x + 0.5f) / width, (y + 0.5f) / height, aspect, horizon, sunX, sunRadius,
                              static_cast<float>(height), scroll);
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            if (frame > 0 && edge < frame) c = kNeonCyan;
            else if (frame > 0 && edge < frame * 3) c = Add(c, kNeonCyan, 0.5f * LineGlow(static_cast<float>(edge - frame), frame));
            texture->SetPixel(x, y, c);
        }
    }
    return texture;
}

}  // namespace

std::shared_ptr<Texture2D> Poster() { return PosterFrame(0); }

// Each frame is painted the first time it is shown, so the first showing spreads the work over
// its first loop instead of stalling before it starts.
std::shared_ptr<Texture2D> PosterFrame(int i) {
    static std::array<std::shared_ptr<Texture2D>, kPosterFrames> frames;
    const int f = ((i % kPosterFrames) + kPosterFrames) % kPosterFrames;
    std::shared_ptr<Texture2D>& frame = frames[static_cast<std::size_t>(f)];
    if (!frame) {
        const Texture2D* sky = f == 0 ? nullptr : PosterFrame(0).get();
        frame = Paint(640, 360, "HouseAdPoster", 0.42f, 0.5f, 0.17f, 0, static_cast<float>(f) / kPosterFrames, sky);
    }
    return frame;
}

std::shared_ptr<Texture2D> Robot() {
    static const std::shared_ptr<Texture2D> robot = [] {
        constexpr int kSize = 48;
        auto texture = Texture2D::Create(kSize, kSize, "HouseAdRobot");
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize - 0.5f, dy = (y + 0.5f) / kSize - 0.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float eye = std::sqrt(dx * dx + (dy + 0.04f) * (dy + 0.04f) * 4);
                Color c = Color::clear();
                if (r < 0.36f) c = eye < 0.1f ? kNeonMagenta : Color{0.05f, 0.06f, 0.12f, 1};
                else if (r < 0.5f) c = Color{kNeonCyan.r, kNeonCyan.g, kNeonCyan.b, LineGlow((r - 0.38f) * kSize, 2.5f)};
                texture->SetPixel(x, y, c);
            }
        }
        return texture;
    }();
    return robot;
}

std::shared_ptr<Texture2D> Strip() {
    static const std::shared_ptr<Texture2D> strip = Paint(512, 80, "HouseAdStrip", 0.35f, 0.9f, 0.4f, 3);
    return strip;
}

}  // namespace platform::HouseAdArt
