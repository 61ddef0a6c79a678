#include "platform/render/Graphics.h"

#include <algorithm>

namespace platform::Graphics {
namespace {

struct State {
    std::vector<BlitRecord> log;
    std::function<void(const RenderTexture&, RenderTexture&, const Material*)> blitter;
};

// A long run blits every frame; only the recent history is kept.
constexpr std::size_t kLogLimit = 1024;

State& S() {
    static State state;
    return state;
}

// Headless: nearest-pixel copy into the destination's size; a material leaves the pixels as they are.
void CopyPixels(const RenderTexture& source, RenderTexture& destination) {
    const int w = destination.width(), h = destination.height();
    if (source.width() == w && source.height() == h) {
        destination.mutablePixels() = source.pixels();
        return;
    }
    auto& out = destination.mutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The source pixel under the centre of the destination pixel.
            int sx = std::min(source.width() - 1, (2 * x + 1) * source.width() / (2 * w));
            int sy = std::min(source.height() - 1, (2 * y + 1) * source.height() / (2 * h));
            if (sx < 0 || sy < 0) continue;
            std::copy_n(&source.pixels()[(static_cast<std::size_t>(sy) * source.width() + sx) * 4], 4,
                        &out[(static_cast<std::size_t>(y) * w + x) * 4]);
        }
}

}  // namespace

void Blit(const RenderTexture& source, RenderTexture& destination, const std::shared_ptr<Material>& material) {
    auto& log = S().log;
    if (log.size() >= kLogLimit) log.erase(log.begin(), log.begin() + kLogLimit / 2);
    log.push_back(BlitRecord{source.name, destination.name, material});
    if (S().blitter) S().blitter(source, destination, material.get());
    else CopyPixels(source, destination);
    destination.written = true;
}

const std::vector<BlitRecord>& blitLog() { return S().log; }

void SetBlitter(std::function<void(const RenderTexture&, RenderTexture&, const Material*)> blitter) {
    S().blitter = std::move(blitter);
}

void ResetForTests() { S().log.clear(); }

}  // namespace platform::Graphics
