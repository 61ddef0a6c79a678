// Camera frames as a damaged or hostile webcam could send them, MJPEG and YUYV, each against a
// format agreed with the device: a frame is a picture of exactly the agreed size or is refused
// with a reason, and nothing is allocated beyond the agreed size.
//
// An input is a small head and the frame: byte 0 picks the encoding (even: MJPEG, odd: YUYV),
// bytes 1-2 and 3-4 the agreed width and height (little-endian, at most 1023 each), byte 5 the
// padding at the end of each YUYV row; the rest is what the device delivered.
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/device/camera/FrameDecode.h"

namespace {

constexpr std::size_t kHead = 6;

int Side(const std::uint8_t* bytes) { return (bytes[0] | bytes[1] << 8) % 1024; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::camera;
    if (size < kHead) return 0;
    FrameFormat agreed;
    agreed.encoding = data[0] % 2 == 0 ? FrameEncoding::Mjpeg : FrameEncoding::Yuyv;
    agreed.width = Side(data + 1);
    agreed.height = Side(data + 3);
    agreed.bytesPerLine = agreed.width * 2 + data[5];
    Frame frame;
    std::string why;
    const std::size_t agreedBytes = static_cast<std::size_t>(agreed.width) * static_cast<std::size_t>(agreed.height) * 4;
    if (DecodeFrame(agreed, data + kHead, size - kHead, frame, &why)) {
        fuzz::Require(frame.width == agreed.width && frame.height == agreed.height, "a frame of the agreed size");
        fuzz::Require(frame.rgba.size() == agreedBytes, "pixels that fill the frame");
    } else {
        fuzz::Require(!why.empty(), "a refused frame says why");
        fuzz::Require(frame.rgba.capacity() <= agreedBytes, "nothing allocated past the agreed size");
    }
    return 0;
}
