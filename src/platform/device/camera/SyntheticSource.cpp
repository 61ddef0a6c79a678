/*
 * Provides a camera that needs no hardware: four coloured quarters drawn once, with a white marker
 * that moves along the bottom edge from picture to picture. Each TakeFrame copies the still
 * picture and paints the marker on the copy, so its old place needs no clearing. The given angle
 * and mirroring are only reported, not applied to the pixels.
 */
#include "platform/device/camera/SyntheticSource.h"

#include <algorithm>
#include <cstring>

namespace platform::camera {
namespace {

// Mid tones, as a room seen by a phone camera: below the glow's threshold, so the picture stays
// behind the scene instead of shining through it.
constexpr std::uint8_t kRed[4] = {150, 40, 40, 255}, kGreen[4] = {40, 140, 60, 255};
constexpr std::uint8_t kBlue[4] = {40, 70, 150, 255}, kYellow[4] = {150, 140, 40, 255};
constexpr std::uint8_t kWhite[4] = {255, 255, 255, 255};

class SyntheticSource : public Source {
public:
    explicit SyntheticSource(const SyntheticCamera& camera) : camera_(camera) {
        // At least two pixels each way, so that both halves exist.
        still_.width = std::max(2, camera.width);
        still_.height = std::max(2, camera.height);
        still_.rgba.resize(static_cast<std::size_t>(still_.width) * still_.height * 4);
        for (int y = 0; y < still_.height; ++y)
            for (int x = 0; x < still_.width; ++x) {
                // Row 0 is the bottom one, so the larger y values are the top of the picture.
                const bool top = y >= still_.height / 2, right = x >= still_.width / 2;
                const std::uint8_t* c = top ? (right ? kGreen : kRed) : (right ? kYellow : kBlue);
                std::memcpy(Pixel(still_, x, y), c, 4);
            }
    }

    bool TakeFrame(Frame& frame) override {
        frame = still_;
        const int markerWidth = std::max(1, still_.width / 16), markerHeight = std::max(1, still_.height / 12);
        // At width 640 the marker is 40 wide and steps by 10: with picture_ at 63 it starts at 630
        // and is cut off at the edge, at 64 it starts at 0 again.
        const int left = (picture_++ * std::max(1, still_.width / 64)) % still_.width;
        for (int y = 0; y < markerHeight; ++y)
            for (int x = left; x < std::min(still_.width, left + markerWidth); ++x) std::memcpy(Pixel(frame, x, y), kWhite, 4);
        return true;
    }

    int rotationAngle() const override { return camera_.rotationAngle; }
    bool verticallyMirrored() const override { return camera_.verticallyMirrored; }

private:
    static std::uint8_t* Pixel(Frame& f, int x, int y) { return &f.rgba[(static_cast<std::size_t>(y) * f.width + x) * 4]; }

    SyntheticCamera camera_;
    Frame still_;
    long picture_ = 0;
};

}  // namespace

std::unique_ptr<Source> OpenSynthetic(const SyntheticCamera& camera) { return std::make_unique<SyntheticSource>(camera); }

}  // namespace platform::camera
