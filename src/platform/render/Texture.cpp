/*
 * Stores and edits RGBA8 pixels in memory, copies drawn frames into textures and generates simple
 * patterns. The generators go through one helper that asks a function for each pixel's colour and
 * writes it with SetPixel. Every change of the pixels raises the version, which tells a backend to
 * upload again.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FrameCapture.h"
#include "platform/render/RenderTexture.h"

namespace platform {
namespace {

// Clamps before scaling, so out-of-range colours saturate instead of wrapping: 0.5 becomes 128 and
// 1.7 becomes 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

template <class Fn>
std::shared_ptr<Texture2D> Generate(int width, int height, std::string name, Fn colourAt) {
    auto t = Texture2D::Create(width, height, std::move(name));
    // Loops over the texture's own size, which Resize has kept from being negative.
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, colourAt(x, y));
    return t;
}

}  // namespace

void Texture::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Widened before multiplying, so a large size does not overflow int.
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    // An empty texture has no edge pixel to clamp to.
    if (width_ == 0 || height_ == 0) return Color::clear();
    x = Mathf::Clamp(x, 0, width_ - 1);
    y = Mathf::Clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    // Unlike reads, writes outside the picture are dropped, not moved to the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, std::string name) {
    auto t = std::make_shared<Texture2D>(width, height);
    t->name = std::move(name);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format) {
    auto t = Create(width, height);
    t->format = format;
    return t;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    int x = static_cast<int>(std::lround(source.x)), y = static_cast<int>(std::lround(source.y));
    int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    // What would land outside this texture is not read at all.
    if (destX < 0) { x -= destX; w += destX; destX = 0; }
    // Cutting off the start moves the source too: destY -3, y 10 and h 20 become 0, 13 and 17.
    if (destY < 0) { y -= destY; h += destY; destY = 0; }
    w = std::min(w, width() - destX);
    h = std::min(h, height() - destY);
    if (w <= 0 || h <= 0) return;
    // Read may move x and y, so the asked position is kept and the destination shifts by the same
    // amount. If x goes from -5 to 0, the pixels land 5 columns further right.
    const int askedX = x, askedY = y;
    const std::vector<std::uint8_t> rgba = FrameCapture::Read(RenderTexture::active.get(), x, y, w, h);
    destX += x - askedX;
    destY += y - askedY;
    // Taken once for the whole copy and after the early return, so a request with nothing to copy
    // leaves the version alone.
    auto& pixels = mutablePixels();
    for (int row = 0; row < h; ++row)
        std::copy_n(&rgba[static_cast<std::size_t>(row) * w * 4], static_cast<std::size_t>(w) * 4,
                    &pixels[(static_cast<std::size_t>(destY + row) * width() + destX) * 4]);
}

std::shared_ptr<Texture2D> Texture2D::Solid(int width, int height, Color c) {
    return Generate(width, height, "Solid", [&](int, int) { return c; });
}

std::shared_ptr<Texture2D> Texture2D::Checker(int width, int height, int cell, Color a, Color b) {
    // A cell below 1 would divide by zero or flip the pattern.
    cell = std::max(1, cell);
    return Generate(width, height, "Checker", [&](int x, int y) { return ((x / cell + y / cell) % 2 == 0) ? a : b; });
}

std::shared_ptr<Texture2D> Texture2D::VerticalGradient(int width, int height, Color bottom, Color top) {
    return Generate(width, height, "Gradient", [&](int, int y) {
        // Dividing by height - 1 makes the last row exactly top; a single row gets bottom.
        return Color::Lerp(bottom, top, height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f);
    });
}

std::shared_ptr<Texture2D> Texture2D::Disc(int size, Color inside, Color outside) {
    const float r = size / 2.0f;
    return Generate(size, size, "Disc", [&](int x, int y) {
        // Measured from the pixel's centre. With size 64, a distance of 31.5 gives a factor of
        // 0.5, the middle of the rim; further in the factor turns negative, so Lerp has to clamp
        // it.
        float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
        return Color::Lerp(inside, outside, d - (r - 1.0f));  // one pixel of soft rim
    });
}

std::shared_ptr<Texture2D> Texture2D::SoftSpot(int size, Color centre) {
    const float r = size / 2.0f;
    return Generate(size, size, "SoftSpot", [&](int x, int y) {
        float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
        float fall = Mathf::Clamp01(1.0f - d);
        // Only alpha fades, and by the square: halfway to the edge it is a quarter of the
        // centre's.
        return Color{centre.r, centre.g, centre.b, centre.a * fall * fall};
    });
}

std::shared_ptr<Texture2D> Texture2D::Stripes(int width, int height, int band, Color a, Color b) {
    band = std::max(1, band);
    return Generate(width, height, "Stripes", [&](int, int y) { return (y / band) % 2 == 0 ? a : b; });
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

}  // namespace platform
