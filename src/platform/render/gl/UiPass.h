// Draws the UI: overlay canvases over the finished frame (scaled by their CanvasScaler), camera
// canvases and world-space canvases inside each camera's image. Images with sprites, colours and fills,
// raw images, text in the UI font, selectable tints, the caret of a focused input field.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/gl/Font.h"
#include "platform/render/gl/GpuCache.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/VertexBatch.h"

namespace platform {
class Canvas;
class Graphic;
class Image;
class RawImage;
class Text;
}

namespace platform::gl {

class UiPass {
public:
    explicit UiPass(GpuCache& cache);
    ~UiPass();

    /// Every screen-space canvas, back to front, over a screen of width × height pixels.
    void DrawScreenCanvases(int width, int height);
    /// Every camera canvas the camera's culling mask lets through, over a viewport of that size.
    void DrawCameraCanvases(int viewportWidth, int viewportHeight, int cullingMask);
    /// Every world-space canvas the camera's culling mask lets through.
    void DrawWorldCanvases(const glm::mat4& viewProjection, int cullingMask);
    /// A font file that replaces DejaVu Sans for every text.
    void SetFontPath(const std::string& path) { fontOverride_ = path; fonts_.clear(); }
    int TakeDrawCalls();

private:
    void DrawCanvas(Canvas& canvas, const glm::mat4& matrix, float pixelsPerUnit);
    /// Window pixels per unit of the canvas being drawn; 0 for a world canvas, whose size on
    /// screen depends on the view.
    float screenPixelsPerUnit_ = 0;
    void DrawSliced(const Image& image, Rect rect, Color color, GLuint texture);
    void DrawImage(const Image& image, Rect rect, Color color);
    void DrawRawImage(const RawImage& image, Rect rect, Color color);
    void DrawGlyphs(const Text& text, Rect rect, Color color, float pixelsPerUnit);
    void DrawText(const Text& text, Rect rect, Color color, float pixelsPerUnit);
    void DrawCarets(Canvas& canvas);
    void Rectangle(Rect rect, Rect uv, Color color, GLuint texture);
    void UseTexture(GLuint texture);
    Font* FontFor(const Text& text);

    GpuCache& cache_;
    ShaderProgram program_;
    VertexBatch batch_;
    GLuint boundTexture_ = 0;
    std::string fontOverride_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;   // by file path; null when it failed
    std::unordered_map<const Text*, Vector2> textEnds_;    // where the last glyph ended, canvas units
    int drawCalls_ = 0;
};

}  // namespace platform::gl
