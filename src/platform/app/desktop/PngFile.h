// Writing pictures as PNG files (stb_image_write).
#pragma once

#include <optional>
#include <string>

#include "platform/render/gl/GlRenderer.h"

namespace platform {

/// Writes the image (RGBA, rows top to bottom) to path; an error line when it cannot.
std::optional<std::string> WritePng(const gl::Image& image, const std::string& path);

}  // namespace platform
