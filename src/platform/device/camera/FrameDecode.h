// Turning what a webcam sends into RGBA pictures: MJPEG frames (libjpeg-turbo; the Huffman
// tables that webcams leave out are the standard ones) and packed YUYV 4:2:2 (BT.601, studio range).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/device/camera/CameraSource.h"

namespace platform::camera {

/// Decodes one JPEG picture into `frame`; false with a reason when the data is not one.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Frame& frame, std::string* error);
/// Converts a YUYV picture of width × height (bytesPerLine per row) into `frame`; false when
/// the size does not fit the data.
bool DecodeYuyv(const std::uint8_t* data, std::size_t size, int width, int height, int bytesPerLine, Frame& frame);

}  // namespace platform::camera
