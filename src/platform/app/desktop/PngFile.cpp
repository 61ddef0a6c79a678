#include "platform/app/desktop/PngFile.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

std::optional<std::string> WritePng(const gl::Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return "no frame has been drawn yet";
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return "cannot write " + path + ": " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace platform
