/*
 * Encodes a frame in memory as a four-channel PNG and writes it to disk, creating missing parent
 * directories first.
 */
#include "platform/app/desktop/PngFile.h"

#include <filesystem>

#include "platform/render/ImageConversion.h"
#include "platform/storage/FileIO.h"

namespace platform {

std::optional<std::string> WritePng(const gl::Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return "no frame has been drawn yet";
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // Passing ec keeps this from throwing; the caller's answer comes from the write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return FileIO::WriteAllBytes(path, ImageConversion::EncodePng(image.width, image.height, 4, image.rgba.data()));
}

}  // namespace platform
