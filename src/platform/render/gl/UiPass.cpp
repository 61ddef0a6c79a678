/*
 * Turns the graphics of the root canvases into coloured, textured quads and draws them with one
 * shader program. Three entry points pick canvases by render mode and build a matrix from canvas
 * units to clip space, then hand both to DrawCanvas. That sets the GL state, walks the graphics in
 * draw order and sends each to the method for its kind, which appends quads to a shared batch. The
 * batch goes out whenever the texture changes and once more at the end of the canvas. Text drawing
 * also notes where each text ended, which the caret step reads afterwards, so carets must come
 * after the graphics.
 */
#include "platform/render/gl/UiPass.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/render/gl/Shaders.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform::gl {
namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// "DejaVuSans" + Bold → DejaVuSans-Bold.ttf; a path ending in .ttf is taken as it is.
std::string FontFile(const std::string& name, FontStyle style) {
    // The length test keeps the subtraction from wrapping around on short names; a name of just
    // ".ttf" is treated as a family name.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".ttf") return name;
    static const char* const suffix[] = {"", "-Bold", "-Oblique", "-BoldOblique"};
    std::string base = name.empty() ? "DejaVuSans" : name;
    // The style's numeric value indexes the suffix table, so the enum must keep the table's order
    // and stay within 0 to 3.
    std::string file = std::string(kFontDir) + base + suffix[static_cast<int>(style)] + ".ttf";
    if (std::filesystem::exists(file)) return file;
    // The fallback keeps the requested style but is not checked for existence; a load that gives
    // null makes DrawGlyphs skip the text.
    return std::string(kFontDir) + "DejaVuSans" + suffix[static_cast<int>(style)] + ".ttf";
}

TextLayoutOptions OptionsOf(const Text& t, float pixelsPerUnit) {
    TextLayoutOptions o;
    // Layout works in pixels, not canvas units: size 20 at 1.5 pixels per unit gives 30-pixel
    // glyphs.
    o.pixelSize = t.fontSize * pixelsPerUnit;
    o.lineSpacing = t.lineSpacing;
    int a = static_cast<int>(t.alignment);
    // Alignment values run row by row, three to a row: value 5 gives column 2 and row 1.
    o.horizontal = a % 3;
    o.vertical = a / 3;
    o.wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
    o.ellipsis = t.horizontalOverflow == HorizontalWrapMode::Ellipsis;
    return o;
}

// A Selectable tints the graphic it targets.
Color TintOf(const Graphic& graphic) {
    Color c = graphic.color;
    // The Selectable is looked up on the graphic's own object, and its tint applies only if this
    // graphic is its target.
    if (auto* s = graphic.gameObject().GetComponent<Selectable>())
        if (s->targetGraphic.get() == &graphic) c = c * s->currentTint();
    return c;
}

}  // namespace

UiPass::UiPass(GpuCache& cache) : cache_(cache), program_("ui", shaders::kUiVertex, shaders::kUiFragment) {}

UiPass::~UiPass() = default;

// Returns the count gathered since the previous call and starts again from zero.
int UiPass::TakeDrawCalls() { return std::exchange(drawCalls_, 0); }

void UiPass::DrawScreenCanvases(int width, int height) {
    const bool taken = ScreenTakeover::active();
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        // During a takeover, only canvases that belong to it are drawn.
        if (taken && !ScreenTakeover::Includes(canvas->gameObject())) continue;
        float scale = canvas->scaleFactor();
        // The origin is the lower-left corner with y up. The scale below lets vertices stay in
        // canvas units: at scale 2 on a 1920-pixel screen, x = 960 reaches the right edge.
        glm::mat4 m = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
        DrawCanvas(*canvas, glm::scale(m, glm::vec3(scale, scale, 1)), scale);
    }
}

void UiPass::DrawCameraCanvases(int viewportWidth, int viewportHeight, int cullingMask) {
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        if (canvas->renderMode != RenderMode::ScreenSpaceCamera) continue;
        // The layer number selects one bit of the mask: layer 5 tests bit value 32.
        if (!(cullingMask & (1 << canvas->gameObject().layer))) continue;
        float scale = canvas->scaleFactor();
        glm::mat4 m = glm::ortho(0.0f, static_cast<float>(viewportWidth), 0.0f, static_cast<float>(viewportHeight), -1.0f, 1.0f);
        DrawCanvas(*canvas, glm::scale(m, glm::vec3(scale, scale, 1)), scale);
    }
}

void UiPass::DrawWorldCanvases(const glm::mat4& viewProjection, int cullingMask) {
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        if (canvas->renderMode != RenderMode::WorldSpace) continue;
        if (!(cullingMask & (1 << canvas->gameObject().layer))) continue;
        // Canvas units count from the canvas rectangle's lower-left corner.
        Rect own = RectTransform::Of(canvas->gameObject()).rect();
        // The rectangle is relative to the canvas's own origin, so the translation below moves
        // unit 0 to its corner: a rectangle starting at x = -100 shifts everything by -100.
        glm::mat4 m = viewProjection * WorldMatrix(canvas->transform());
        // A world canvas has no fixed pixel size, so 2 pixels per unit only sets how finely its
        // text is laid out and rasterised; the matrix decides the size on screen.
        DrawCanvas(*canvas, glm::translate(m, glm::vec3(own.x, own.y, 0)), 2.0f);
    }
}

void UiPass::DrawCanvas(Canvas& canvas, const glm::mat4& matrix, float pixelsPerUnit) {
    const bool world = canvas.renderMode == RenderMode::WorldSpace;
    screenPixelsPerUnit_ = world ? 0.0f : pixelsPerUnit;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    ApplyBlend(Blend::Alpha);
    // Quads stay visible from behind, as when a world canvas is viewed from its back or a raw
    // image is turned over.
    glDisable(GL_CULL_FACE);
    if (world) {
        glEnable(GL_DEPTH_TEST);
        // Nearer geometry still hides the canvas, but its graphics write no depth, since they
        // share a plane and would otherwise reject one another.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Other code may have bound textures since the last canvas, so the remembered binding is
    // dropped and the first graphic binds its own.
    boundTexture_ = 0;
    // The keys are plain pointers to texts, so entries are kept only from one canvas to the next
    // and never looked up for a later one.
    textEnds_.clear();
    for (Graphic* g : canvas.GraphicsInDrawOrder()) {
        Rect rect = g->rectTransform().canvasRect();
        Color color = TintOf(*g);
        if (auto* image = dynamic_cast<Image*>(g)) DrawImage(*image, rect, color);
        else if (auto* raw = dynamic_cast<RawImage*>(g)) DrawRawImage(*raw, rect, color);
        else if (auto* text = dynamic_cast<Text*>(g)) DrawText(*text, rect, color, pixelsPerUnit);
    }
    // Carets join the batch last, before the final flush, so they lie over the graphics.
    DrawCarets(canvas);
    batch_.Flush();
    ++drawCalls_;
    // The depth mask also governs depth clears, so leaving it off would affect later passes beyond
    // their own drawing.
    glDepthMask(GL_TRUE);
    ApplyBlend(Blend::Opaque);
}

void UiPass::UseTexture(GLuint texture) {
    if (texture == boundTexture_) return;
    // Waiting vertices belong to the texture still bound, so they must be drawn before the binding
    // changes. Consecutive graphics with the same texture share one draw call.
    if (!batch_.empty()) {
        batch_.Flush();
        ++drawCalls_;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
}

void UiPass::Rectangle(Rect r, Rect uv, Color c, GLuint texture) {
    // Leaving before UseTexture means an invisible rectangle does not split the batch. Mirroring
    // must be done with a negative uv size, because a negative rectangle size is dropped here.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    UseTexture(texture);
    auto v = [&](float x, float y, float u, float w) { return BatchVertex{x, y, 0, u, w, c.r, c.g, c.b, c.a}; };
    batch_.Quad(v(r.xMin(), r.yMin(), uv.xMin(), uv.yMin()), v(r.xMax(), r.yMin(), uv.xMax(), uv.yMin()),
                v(r.xMax(), r.yMax(), uv.xMax(), uv.yMax()), v(r.xMin(), r.yMax(), uv.xMin(), uv.yMax()));
}

// Nine pieces: the corners keep their size, the edges stretch one way, the middle both ways.
// A rectangle smaller than the two borders shrinks them alike.
void UiPass::DrawSliced(const Image& image, Rect rect, Color color, GLuint texture) {
    // The caller must have checked that the sprite and its texture exist and that the sprite's
    // size is above zero, since the uv cuts divide by it.
    const Sprite& sprite = *image.sprite;
    const Rect uv = sprite.uvRect();
    // Borders are in sprite pixels: at 200 pixels per unit the factor is 0.5, so a 20-pixel border
    // takes 10 canvas units. A density of zero or less counts as 100.
    const float toUnits = 100.0f / (sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f);
    float l = sprite.border.left * toUnits, r = sprite.border.right * toUnits;
    float b = sprite.border.bottom * toUnits, t = sprite.border.top * toUnits;
    // With borders 30 and 10 in a width of 20, the factor is 0.5 and they become 15 and 5. The
    // middle column is then empty and Rectangle skips it.
    if (l + r > rect.width && l + r > 0) {
        const float k = rect.width / (l + r);
        l *= k, r *= k;
    }
    if (b + t > rect.height && b + t > 0) {
        const float k = rect.height / (b + t);
        b *= k, t *= k;
    }
    const float w = sprite.rect.width, h = sprite.rect.height;
    const float xs[] = {rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
    const float ys[] = {rect.yMin(), rect.yMin() + b, rect.yMax() - t, rect.yMax()};
    // The uv cuts use the original borders, so a shrunken corner still shows its whole piece of
    // the picture. A 16-pixel border on a 64-pixel sprite spanning 0.5 of the texture cuts 0.125
    // in.
    const float us[] = {uv.xMin(), uv.xMin() + uv.width * sprite.border.left / w, uv.xMax() - uv.width * sprite.border.right / w,
                        uv.xMax()};
    const float vs[] = {uv.yMin(), uv.yMin() + uv.height * sprite.border.bottom / h,
                        uv.yMax() - uv.height * sprite.border.top / h, uv.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            Rectangle({xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                      {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, color, texture);
}

void UiPass::DrawImage(const Image& image, Rect rect, Color color) {
    // Sliced images return early, so aspect fitting and fill do not apply to them. One without a
    // usable sprite falls through to the plain path.
    if (image.type == Image::Type::Sliced && image.sprite && image.sprite->texture && image.sprite->rect.width > 0 &&
        image.sprite->rect.height > 0) {
        DrawSliced(image, rect, color, cache_.TextureFor(image.sprite->texture));
        return;
    }
    Rect uv{0, 0, 1, 1};
    // Without a sprite texture the white one stands in, so the rectangle shows the plain colour.
    GLuint texture = cache_.WhiteTexture();
    if (image.sprite && image.sprite->texture) {
        uv = image.sprite->uvRect();
        texture = cache_.TextureFor(image.sprite->texture);
        if (image.preserveAspect && image.sprite->rect.height > 0 && rect.height > 0) {
            float spriteAspect = image.sprite->rect.width / image.sprite->rect.height;
            // Fits the largest rectangle of the sprite's shape and centres it: a square sprite in
            // 200 × 100 becomes 100 × 100, moved 50 to the right.
            float w = std::min(rect.width, rect.height * spriteAspect), h = w / spriteAspect;
            rect = {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
        }
    }
    // A filled image shows a part of its rectangle and the matching part of its picture.
    Rect part = image.filledFraction();
    // Position and uv are cut by the same fractions, so filling uncovers the picture without
    // squeezing it: a part of x 0 and width 0.5 shows the left half at its normal scale.
    Rect shown{rect.x + rect.width * part.x, rect.y + rect.height * part.y, rect.width * part.width,
               rect.height * part.height};
    Rect shownUv{uv.x + uv.width * part.x, uv.y + uv.height * part.y, uv.width * part.width, uv.height * part.height};
    Rectangle(shown, shownUv, color, texture);
}

// A raw image (a camera picture) turns about its pivot with its object's rotation and flips
// with a negative scale, so a picture can be set upright on screen.
void UiPass::DrawRawImage(const RawImage& image, Rect rect, Color color) {
    const Transform& t = image.transform();
    const Vector3 scale = t.localScale();
    const Quaternion turn = t.localRotation();
    if (scale.x >= 0 && scale.y >= 0 && Quaternion::Angle(turn, Quaternion::identity()) < 1e-3f) {
        // Upright on a screen canvas and at least as large as the texels it shows, the picture
        // reads only the texture's full size: a camera's picture, new each frame and stretched
        // over the screen, needs no smaller copies built for it.
        bool smallerCopies = true;
        // On a world canvas the size on screen is unknown, so smaller copies stay requested. On a
        // screen canvas, 960 units at 2 pixels each cover 1920 texels exactly and need none; one
        // pixel fewer would.
        if (image.texture && screenPixelsPerUnit_ > 0) {
            // The uv rectangle may have a negative size for a mirrored picture, hence the absolute
            // value.
            const float texelsWide = std::abs(image.uvRect.width) * image.texture->width();
            const float texelsHigh = std::abs(image.uvRect.height) * image.texture->height();
            smallerCopies = rect.width * screenPixelsPerUnit_ < texelsWide || rect.height * screenPixelsPerUnit_ < texelsHigh;
        }
        GLuint texture = image.texture ? cache_.TextureFor(image.texture, smallerCopies) : cache_.WhiteTexture();
        Rectangle(rect, image.uvRect, color, texture);
        return;
    }
    GLuint texture = image.texture ? cache_.TextureFor(image.texture) : cache_.WhiteTexture();
    // This path adds its quad directly, so it repeats the check that Rectangle makes.
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    const Vector2 pivot = image.rectTransform().pivot;
    const Vector2 at{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
    Rect uv = image.uvRect;
    // Only the sign of the scale matters here. The uv starts at the far edge and runs back: x 0
    // with width 1 becomes x 1 with width -1.
    if (scale.x < 0) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
    if (scale.y < 0) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
    // Takes a corner as fractions 0 to 1, turns its offset from the pivot and drops the resulting
    // z, so the picture stays flat in the canvas plane.
    auto corner = [&](float fx, float fy) {
        Vector3 offset = turn * Vector3{rect.x + rect.width * fx - at.x, rect.y + rect.height * fy - at.y, 0};
        return BatchVertex{at.x + offset.x, at.y + offset.y, 0, uv.x + uv.width * fx, uv.y + uv.height * fy,
                           color.r, color.g, color.b, color.a};
    };
    UseTexture(texture);
    batch_.Quad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));
}

Font* UiPass::FontFor(const Text& text) {
    auto load = [&](const std::string& path) {
        auto it = fonts_.find(path);
        // A failed load is stored as null too, so an unreadable file is not tried again for each
        // text. The returned pointer lasts until SetFontPath clears the map.
        if (it == fonts_.end()) it = fonts_.emplace(path, Font::Load(path)).first;
        return it->second.get();
    };
    // A font named by the settings that cannot be read leaves the texts in the built-in one.
    Font* chosen = fontOverride_.empty() ? nullptr : load(fontOverride_);
    return chosen ? chosen : load(FontFile(text.font, text.fontStyle));
}

void UiPass::DrawText(const Text& text, Rect rect, Color color, float pixelsPerUnit) {
    // The shadow goes first so the text covers it, and so the text's own end position overwrites
    // the shadow's shifted one. Its alpha is multiplied by the text's, so both fade together.
    if (text.shadowColor.a > 0) {
        const Rect under{rect.x + text.shadowDistance.x, rect.y + text.shadowDistance.y, rect.width, rect.height};
        DrawGlyphs(text, under, Color{text.shadowColor.r, text.shadowColor.g, text.shadowColor.b, text.shadowColor.a * color.a},
                   pixelsPerUnit);
    }
    DrawGlyphs(text, rect, color, pixelsPerUnit);
}

void UiPass::DrawGlyphs(const Text& text, Rect rect, Color color, float pixelsPerUnit) {
    Font* font = FontFor(text);
    if (!font || text.fontSize <= 0) return;
    const std::string shown = text.shown();
    TextLayout layout = font->Layout(shown, rect.width * pixelsPerUnit, rect.height * pixelsPerUnit,
                                     OptionsOf(text, pixelsPerUnit));
    const float toUnits = 1.0f / pixelsPerUnit;
    // Layout measures down from the top in pixels while the canvas has y up, so the caret's bottom
    // edge is subtracted from the rectangle's top.
    textEnds_[&text] = {rect.x + layout.caretX * toUnits, rect.yMax() - (layout.caretTop + layout.lineHeight) * toUnits};
    UseTexture(layout.atlas);
    // Truncation drops whole glyphs that reach more than 2 pixels past the top or bottom; it does
    // not clip them.
    const bool truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    for (const GlyphQuad& q : layout.quads) {
        // Glyph boxes are in box pixels from the top-left, y down.
        if (truncate && (q.y1 > rect.height * pixelsPerUnit + 2 || q.y0 < -2)) continue;
        Rect r{rect.x + q.x0 * toUnits, rect.yMax() - q.y1 * toUnits, (q.x1 - q.x0) * toUnits, (q.y1 - q.y0) * toUnits};
        // Rectangle starts at the lower edge, which for a glyph is v1, so the uv begins there and
        // its height runs back to v0.
        Rectangle(r, {q.u0, q.v1, q.u1 - q.u0, q.v0 - q.v1}, color, layout.atlas);
    }
}

void UiPass::DrawCarets(Canvas& canvas) {
    // The caret blinks twice a second on real time, so it blinks in a paused game too.
    if (std::fmod(Time::unscaledTime, 1.0) >= 0.5) return;
    for (InputField* field : canvas.gameObject().GetComponentsInChildren<InputField>()) {
        if (!field->isFocused() || !field->textComponent) continue;
        const Text& text = *field->textComponent;
        auto end = textEnds_.find(&text);
        // A text that was not laid out in this canvas's pass has no recorded end and gets no
        // caret.
        if (end == textEnds_.end()) continue;
        float height = text.fontSize * 1.15f;
        // The caret stands one unit after the text, at least 2 units wide: size 20 would give 1.6
        // and is raised to 2, size 40 gives 3.2.
        Rectangle({end->second.x + 1, end->second.y, std::max(2.0f, text.fontSize * 0.08f), height}, {0, 0, 1, 1},
                  text.color, cache_.WhiteTexture());
    }
}

}  // namespace platform::gl
