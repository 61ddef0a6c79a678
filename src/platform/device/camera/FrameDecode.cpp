/*
 * Turns one captured picture into RGBA rows stored bottom to top. DecodeFrame chooses by the
 * agreed encoding: MJPEG goes through libjpeg, YUYV through the integer conversion here. Both
 * paths check the size before they resize the frame's buffer, then fill it from its last row to
 * its first. A frame passed in again at the same size keeps its memory.
 */
#include "platform/device/camera/FrameDecode.h"

#include <csetjmp>
#include <cstdio>
#include <algorithm>

#include <jpeglib.h>

namespace platform::camera {
namespace {

// `base` has to stay the first member: libjpeg holds a pointer to it, and OnError casts that
// pointer back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg expects this handler not to return. The text is formatted first, while `info` still
// describes the error, and then control jumps back into DecodeJpeg.
void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// BT.601 studio range in fixed point (8 fraction bits).
void YuvToRgb(int y, int u, int v, std::uint8_t* out) {
    // Luma 16 to 235 stretches to 0 to 255: for white, y = 235 and u = v = 128 give c = 219 * 298
    // = 65262, and (65262 + 128) >> 8 = 255. The 128 rounds to nearest.
    const int c = (y - 16) * 298, d = u - 128, e = v - 128;
    out[0] = Clamp((c + 409 * e + 128) >> 8);
    out[1] = Clamp((c - 100 * d - 208 * e + 128) >> 8);
    out[2] = Clamp((c + 516 * d + 128) >> 8);
    out[3] = 255;
}

}  // namespace

// libjpeg reports errors by a long jump, so nothing with a destructor may live between the
// setjmp and the calls into the library: the rows go straight into the frame's buffer.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int width, int height, Frame& frame, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "no picture size agreed";
        return false;
    }
    jpeg_decompress_struct info;
    ErrorManager manager;
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnError;
    manager.base.emit_message = IgnoreMessage;
    manager.message[0] = '\0';
    // Zero on the direct call, 1 when OnError jumps here, so this branch cleans up for the library
    // calls below. It must come before the first of them that can fail.
    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&info);
        if (error) *error = manager.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The header's size is the sender's claim; checked before the decoder sizes its buffers by it.
    if (info.image_width != static_cast<JDIMENSION>(width) || info.image_height != static_cast<JDIMENSION>(height)) {
        if (error)
            *error = "a picture of " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
                     " where " + std::to_string(width) + " x " + std::to_string(height) + " was agreed";
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Set after the header is read, because reading it resets the output settings. This
    // libjpeg-turbo format writes four bytes a pixel with opaque alpha.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    frame.width = width;
    frame.height = height;
    frame.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    while (info.output_scanline < info.output_height) {
        // JPEG rows run top to bottom; the frame's bottom to top.
        JSAMPROW row = &frame.rgba[static_cast<std::size_t>(height - 1 - static_cast<int>(info.output_scanline)) * width * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool DecodeFrame(const FrameFormat& format, const std::uint8_t* data, std::size_t size, Frame& frame,
                 std::string* error) {
    if (format.encoding == FrameEncoding::Mjpeg) return DecodeJpeg(data, size, format.width, format.height, frame, error);
    if (DecodeYuyv(data, size, format.width, format.height, format.bytesPerLine, frame)) return true;
    if (error) *error = "a YUYV picture shorter than its agreed size";
    return false;
}

bool DecodeYuyv(const std::uint8_t* data, std::size_t size, int width, int height, int bytesPerLine, Frame& frame) {
    // Two neighbouring pixels share one U and one V, so the width must be even. Halving
    // bytesPerLine instead of doubling the width keeps the test from overflowing.
    if (width <= 0 || height <= 0 || width % 2 != 0 || bytesPerLine / 2 < width) return false;
    // The last row may come without its padding: 640 x 480 at 1344 bytes a line needs 1344 * 479 +
    // 1280 = 645056 bytes, not 645120.
    if (size < static_cast<std::size_t>(bytesPerLine) * (height - 1) + static_cast<std::size_t>(width) * 2) return false;
    frame.width = width;
    frame.height = height;
    frame.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = data + static_cast<std::size_t>(y) * bytesPerLine;
        std::uint8_t* out = &frame.rgba[static_cast<std::size_t>(height - 1 - y) * width * 4];
        for (int x = 0; x < width; x += 2, in += 4, out += 8) {
            YuvToRgb(in[0], in[1], in[3], out);
            YuvToRgb(in[2], in[1], in[3], out + 4);
        }
    }
    return true;
}

}  // namespace platform::camera
