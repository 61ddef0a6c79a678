// Pictures to and from files: PNG and JPEG encoding (stb_image_write) and PNG/JPEG decoding
// (stb_image) of textures, whose rows run bottom to top.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace platform::ImageConversion {

/// PNG bytes of the texture: RGB for a TextureFormat::RGB24 texture, RGBA otherwise.
std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
/// JPEG bytes (no alpha); quality 1..100.
std::vector<std::uint8_t> EncodeToJPG(const Texture2D& texture, int quality = 95);
/// PNG bytes of rows already top to bottom, `channels` 3 or 4 bytes a pixel.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::uint8_t* topDown);
/// Replaces the texture's size and pixels with the decoded picture; false (texture unchanged)
/// when the bytes are no picture stb_image can read.
bool LoadImage(Texture2D& texture, const std::vector<std::uint8_t>& bytes);

}  // namespace platform::ImageConversion
