// What a camera frame costs the capture thread: a good 640 × 480 MJPEG picture decoded, the
// same picture with its header claiming 65500 × 65500 (refused before anything is allocated for
// it), and a 640 × 480 YUYV picture converted.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/device/camera/FrameDecode.h"

using namespace platform::camera;

namespace {

constexpr int kWidth = 640, kHeight = 480;

std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    // A row is 640 * 3 = 1920 bytes, so i / 1920 is the row number and the pattern changes from
    // row to row.
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>((i * 7) ^ (i / 1920));
    std::vector<std::uint8_t> jpeg;
    // The encoder hands over its output in pieces; each is appended to the vector passed as
    // context.
    stbi_write_jpg_to_func([](void* out, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(out);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    }, &jpeg, kWidth, kHeight, 3, rgb.data(), 85);
    return jpeg;
}

// Works on its own copy. It looks for the FF C0 frame header, where height is at bytes 5 and 6 and
// width at 7 and 8, high byte first: FF DC is 65500. The bound i + 9 keeps byte 8 inside the data,
// and a picture without that marker comes back unchanged.
std::vector<std::uint8_t> ClaimingHuge(std::vector<std::uint8_t> jpeg) {
    for (std::size_t i = 2; i + 9 <= jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = jpeg[i + 7] = 0xFF;
            jpeg[i + 6] = jpeg[i + 8] = 0xDC;  // 65500
            break;
        }
    return jpeg;
}

// The frame is kept across iterations. A result other than the expected one, including a decode
// that should have been refused, marks the run as failed.
void Decode(benchmark::State& state, const std::vector<std::uint8_t>& data, FrameFormat format, bool expected) {
    Frame frame;
    std::string why;
    for (auto _ : state) {
        const bool ok = DecodeFrame(format, data.data(), data.size(), frame, &why);
        if (ok != expected) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(frame.rgba.data());
    }
}

void BM_GoodMjpeg(benchmark::State& state) {
    // Static, so the picture is encoded once even when the library calls this function again to
    // settle its iteration count.
    static const auto jpeg = Picture();
    Decode(state, jpeg, {FrameEncoding::Mjpeg, kWidth, kHeight, 0}, true);
}
BENCHMARK(BM_GoodMjpeg)->Unit(benchmark::kMicrosecond);

void BM_MjpegClaimingAnotherSize(benchmark::State& state) {
    static const auto jpeg = ClaimingHuge(Picture());
    // The format still says 640 × 480, so the header contradicts it and refusal is the expected
    // result.
    Decode(state, jpeg, {FrameEncoding::Mjpeg, kWidth, kHeight, 0}, false);
}
BENCHMARK(BM_MjpegClaimingAnotherSize)->Unit(benchmark::kMicrosecond);

void BM_Yuyv(benchmark::State& state) {
    // Two bytes a pixel make 1280 a row, the last value of the format below.
    static const std::vector<std::uint8_t> yuyv(static_cast<std::size_t>(kWidth) * kHeight * 2, 128);
    Decode(state, yuyv, {FrameEncoding::Yuyv, kWidth, kHeight, kWidth * 2}, true);
}
BENCHMARK(BM_Yuyv)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
