// Turning what a webcam sends into RGBA pictures: MJPEG frames (libjpeg-turbo; the Huffman
// tables that webcams leave out are the standard ones) and packed YUYV 4:2:2 (BT.601, studio range).
// Every picture is held to the size agreed with the device: one that claims another size is
// refused before anything is allocated for it, so a damaged frame costs no more than a good one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/device/camera/CameraSource.h"

namespace platform::camera {

enum class FrameEncoding { Mjpeg, Yuyv };

/// What the device agreed to send.
struct FrameFormat {
    FrameEncoding encoding = FrameEncoding::Mjpeg;
    int width = 0, height = 0;
    int bytesPerLine = 0;  // YUYV only
};

/// Decodes one captured picture of the agreed format into `frame`; false with a reason when it
/// is damaged or of another size (`frame` may then hold scraps of it).
bool DecodeFrame(const FrameFormat& format, const std::uint8_t* data, std::size_t size, Frame& frame,
                 std::string* error);
/// Decodes one JPEG picture of width × height into `frame`; false with a reason when the data
/// is not one, or is one of another size.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int width, int height, Frame& frame, std::string* error);
/// Converts a YUYV picture of width × height (bytesPerLine per row) into `frame`; false when
/// the size does not fit the data.
bool DecodeYuyv(const std::uint8_t* data, std::size_t size, int width, int height, int bytesPerLine, Frame& frame);

}  // namespace platform::camera
