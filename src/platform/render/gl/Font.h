// A TrueType font (stb_truetype) baked into glyph atlases, one per pixel size as asked for,
// and laid out into quads for the UI batch.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gl {

/// One glyph's quad in pixels (y down, from the pen's baseline) and in atlas fractions.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextLayoutOptions {
    float pixelSize = 14;
    float lineSpacing = 1.0f;      ///< multiple of the font's line height
    int horizontal = 0;            ///< 0 left, 1 centre, 2 right
    int vertical = 0;              ///< 0 top, 1 middle, 2 bottom
    bool wrap = true;              ///< break lines at spaces to fit the box width
    bool ellipsis = false;         ///< one line, cut to the box width and ended with "..."
};

/// The laid-out text: glyph quads in box pixels (origin top-left, y down) and the atlas to use.
struct TextLayout {
    std::vector<GlyphQuad> quads;
    GLuint atlas = 0;
    float width = 0, height = 0;   ///< extent of the laid-out lines
    float caretX = 0, caretTop = 0, lineHeight = 0;  ///< where typing would continue
};

class Font {
public:
    /// Reads a .ttf; nullptr (with a message on stderr) when it cannot be read or parsed.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();

    /// Lays `utf8` out in a box of the given size in pixels.
    TextLayout Layout(std::string_view utf8, float boxWidth, float boxHeight, const TextLayoutOptions& options);
    /// Width in pixels of one line of text at this size.
    float LineWidth(std::string_view utf8, float pixelSize);
    const std::string& path() const { return path_; }

private:
    struct Baked;
    Font() = default;
    Baked& BakedAt(int pixelSize);

    std::string path_;
    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<Baked>> baked_;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace platform::gl
