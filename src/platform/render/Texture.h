// Textures: pictures in RGBA8 kept in memory. Texture2D has procedural generators for the simple
// patterns the game draws without picture files; the GL backend uploads them on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace platform {

enum class FilterMode { Point, Bilinear, Trilinear };
/// How a picture is kept when it leaves the game (PNG channels); in memory it is always RGBA8.
enum class TextureFormat { RGBA32, ARGB32, RGB24 };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    virtual ~Texture() = default;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Rows bottom to top, 4 bytes (R, G, B, A) per pixel.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() { ++version_; return pixels_; }
    /// Grows on every change of the pixels, so a backend knows when to upload again.
    std::uint64_t version() const { return version_; }

    /// Out-of-range coordinates clamp to the edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    /// Resizes and clears to transparent black.
    void Resize(int width, int height);

protected:
    Texture() = default;
    Texture(int width, int height) { Resize(width, height); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

class RenderTexture;

class Texture2D : public Texture {
public:
    Texture2D(int width, int height) : Texture(width, height) {}

    static std::shared_ptr<Texture2D> Create(int width, int height, std::string name = "");
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format);

    TextureFormat format = TextureFormat::RGBA32;

    /// Copies `source` (pixels from the lower-left) of the drawn frame, or of RenderTexture::active
    /// when one is set, into this texture at (destX, destY); the parts outside either are skipped.
    /// Meant for the end of the frame, when the frame is fully drawn.
    void ReadPixels(Rect source, int destX, int destY);
    /// Marks the pixels changed so that the GPU copy is refreshed.
    void Apply() { mutablePixels(); }
    /// One colour everywhere.
    static std::shared_ptr<Texture2D> Solid(int width, int height, Color c);
    /// Squares of `cell` pixels alternating a and b, a at the lower-left corner.
    static std::shared_ptr<Texture2D> Checker(int width, int height, int cell, Color a, Color b);
    /// From `bottom` at the lowest row to `top` at the highest.
    static std::shared_ptr<Texture2D> VerticalGradient(int width, int height, Color bottom, Color top);
    /// A filled disc of `inside` on `outside`, touching the edges, with a one-pixel soft rim.
    static std::shared_ptr<Texture2D> Disc(int size, Color inside, Color outside);
    /// A soft round spot fading from `centre` to transparent at the edge (particles, glows).
    static std::shared_ptr<Texture2D> SoftSpot(int size, Color centre);
    /// Horizontal bands of `band` pixels alternating a and b, a at the bottom.
    static std::shared_ptr<Texture2D> Stripes(int width, int height, int band, Color a, Color b);
};

}  // namespace platform
