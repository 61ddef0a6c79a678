/*
 * Turns textures into PNG or JPEG bytes and decodes such bytes into a texture, with stb handling
 * the formats. Textures keep their bottom row first while the files start at the top, so both
 * texture encoders go through TopDown and LoadImage flips the rows back. EncodePng does not flip
 * and expects rows already in file order.
 */
#include "platform/render/ImageConversion.h"

#include <algorithm>
#include <climits>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

namespace platform::ImageConversion {
namespace {

// stb may hand over the encoded file in several chunks, so each call adds to the end of the vector
// given as context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The texture's rows flipped to top-to-bottom, with `channels` bytes a pixel.
std::vector<std::uint8_t> TopDown(const Texture& texture, int channels) {
    const int w = texture.width(), h = texture.height();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * channels);
    const auto& pixels = texture.pixels();
    for (int y = 0; y < h; ++y) {
        // With h = 3, output rows 0, 1, 2 come from texture rows 2, 1, 0.
        const std::uint8_t* row = &pixels[static_cast<std::size_t>(h - 1 - y) * w * 4];
        std::uint8_t* dest = &out[static_cast<std::size_t>(y) * w * channels];
        // Stored pixels take four bytes; with 3 channels the copy stops before alpha.
        for (int x = 0; x < w; ++x) std::copy_n(row + x * 4, channels, dest + x * channels);
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::uint8_t* topDown) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0) return out;
    // The last argument is the row stride: rows are packed with no padding.
    stbi_write_png_to_func(Append, &out, width, height, channels, topDown, width * channels);
    return out;
}

std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture) {
    const int channels = texture.format == TextureFormat::RGB24 ? 3 : 4;
    const std::vector<std::uint8_t> rows = TopDown(texture, channels);
    return EncodePng(texture.width(), texture.height(), channels, rows.data());
}

std::vector<std::uint8_t> EncodeToJPG(const Texture2D& texture, int quality) {
    std::vector<std::uint8_t> out;
    if (texture.width() <= 0 || texture.height() <= 0) return out;
    const std::vector<std::uint8_t> rows = TopDown(texture, 3);
    stbi_write_jpg_to_func(Append, &out, texture.width(), texture.height(), 3, rows.data(), std::clamp(quality, 1, 100));
    return out;
}

bool LoadImage(Texture2D& texture, const std::vector<std::uint8_t>& bytes) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, to match the texture's layout;
    // channels receives the file's own count.
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!decoded) return false;
    texture.Resize(w, h);
    auto& pixels = texture.mutablePixels();
    for (int y = 0; y < h; ++y)
        std::copy_n(decoded + static_cast<std::size_t>(h - 1 - y) * w * 4, static_cast<std::size_t>(w) * 4,
                    &pixels[static_cast<std::size_t>(y) * w * 4]);
    stbi_image_free(decoded);
    return true;
}

}  // namespace platform::ImageConversion
