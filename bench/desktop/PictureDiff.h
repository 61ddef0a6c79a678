// How far apart two pictures of the same scene are: the share of pixels whose strongest channel
// differs by more than a step, and the mean difference over every channel. Two builds of the
// renderer should draw the same frame up to rounding (a blend done in another order, a glow
// blurred at another size): small means within the steps and shares below.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace zentara::bench {

struct PictureDiff {
    bool sameSize = false;
    double meanDifference = 0;   ///< over every colour channel of every pixel, 0..255
    double shareOver = 0;        ///< of the pixels, whose strongest channel differs by more than `step`
    int largest = 0;             ///< the largest channel difference anywhere
};

/// Both pictures RGBA, `width` × `height`; the alpha channel is left out.
inline PictureDiff ComparePictures(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                                   int height, int step) {
    PictureDiff d;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (width <= 0 || height <= 0 || a.size() != pixels * 4 || b.size() != pixels * 4) return d;
    d.sameSize = true;
    double total = 0;
    std::size_t over = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int strongest = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int{a[p * 4 + c]} - int{b[p * 4 + c]});
            total += diff;
            strongest = std::max(strongest, diff);
        }
        d.largest = std::max(d.largest, strongest);
        if (strongest > step) ++over;
    }
    d.meanDifference = total / (static_cast<double>(pixels) * 3);
    d.shareOver = static_cast<double>(over) / static_cast<double>(pixels);
    return d;
}

}  // namespace zentara::bench
