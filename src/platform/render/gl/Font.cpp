/*
 * Turns UTF-8 text into positioned glyph quads over an atlas texture. Load keeps the font file's
 * bytes; BakedAt rasterises them into one atlas per whole pixel size on first use, and Layout and
 * LineWidth take their advances from it. Text is decoded to code points, optionally shortened,
 * broken into lines and then placed. Measuring can also trigger a bake, so both calls need a
 * current GL context.
 */
#include "platform/render/gl/Font.h"

// Static, so another library that also builds stb cannot clash with ours.
#define STBTT_STATIC
#define STBRP_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"

namespace platform::gl {
namespace {

// Latin-1 and Latin Extended-A cover every text of the game, names of players included.
constexpr int kFirstChar = 32;
// Covers code points 32 to 383.
constexpr int kCharCount = 384 - 32;
constexpr int kMaxAtlas = 4096;

}  // namespace

// One pixel size's atlas and metrics. It owns the GL texture, so it must be destroyed while the
// context is current.
struct Font::Baked {
    std::vector<stbtt_packedchar> chars = std::vector<stbtt_packedchar>(kCharCount);
    GLuint texture = 0;
    int atlasSize = 0;
    float ascent = 0, lineHeight = 0;
    ~Baked() {
        if (texture) glDeleteTextures(1, &texture);
    }
};

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("font: cannot read " + path);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->path_ = path;
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // stb_truetype is given no buffer length, so an empty file has to be rejected before it is
    // parsed.
    if (font->data_.empty() || !stbtt_InitFont(&info, font->data_.data(), stbtt_GetFontOffsetForIndex(font->data_.data(), 0))) {
        Log::Warning("font: " + path + " is not a TrueType font");
        return nullptr;
    }
    return font;
}

// Defined here because Baked is a complete type only in this source file.
Font::~Font() = default;

// Returns the cached atlas for the size, or bakes and uploads it. Sizes outside 4..400 share the
// atlas of the nearest limit. A bake leaves its texture bound to GL_TEXTURE_2D.
Font::Baked& Font::BakedAt(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto it = baked_.find(pixelSize);
    if (it != baked_.end()) return *it->second;

    auto baked = std::make_unique<Baked>();
    std::vector<unsigned char> pixels;
    // Grow the atlas until every glyph fits.
    for (int size = 256; size <= kMaxAtlas; size *= 2) {
        // Each attempt starts from a cleared buffer of twice the side and refills chars. atlasSize
        // has to follow the attempt, since texture coordinates are later derived from it.
        pixels.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pack{};
        stbtt_PackBegin(&pack, pixels.data(), size, size, 0, 1, nullptr);
        // Small sizes get double horizontal resolution, which keeps glyphs smoother at fractional
        // x positions.
        stbtt_PackSetOversampling(&pack, pixelSize < 40 ? 2 : 1, 1);
        int ok = stbtt_PackFontRange(&pack, data_.data(), 0, static_cast<float>(pixelSize), kFirstChar, kCharCount,
                                     baked->chars.data());
        stbtt_PackEnd(&pack);
        baked->atlasSize = size;
        if (ok) break;
    }
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    baked->ascent = ascent * scale;
    // descent is negative below the baseline, so subtracting it adds. With ascent 1900, descent
    // -500, gap 0 and size 24, scale is 0.01, ascent 19 and line height 24.
    baked->lineHeight = (ascent - descent + gap) * scale;

    glGenTextures(1, &baked->texture);
    glBindTexture(GL_TEXTURE_2D, baked->texture);
    // The UI shader reads coverage from alpha over white. Spelt out as RGBA rather than a swizzled
    // one-channel texture, which OpenGL ES and WebGL do not have.
    std::vector<unsigned char> rgba(pixels.size() * 4, 255);
    for (size_t i = 0; i < pixels.size(); ++i) rgba[i * 4 + 3] = pixels[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, baked->atlasSize, baked->atlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // No mipmaps are uploaded, and the default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return *baked_.emplace(pixelSize, std::move(baked)).first->second;
}

// Decodes leniently: a bad lead byte, a cut-off sequence or a wrong continuation byte gives U+FFFD
// and skips one byte, so decoding picks up again at the next valid character.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and (3 << 6) | 29
        // gives E9, the letter é.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : cp);
        i += bad ? 1 : extra + 1;
    }
    return out;
}

namespace {

// Index into Baked::chars. Anything outside the baked range, U+FFFD included, is drawn as a
// question mark.
int GlyphIndex(char32_t cp) {
    if (cp >= static_cast<char32_t>(kFirstChar) && cp < static_cast<char32_t>(kFirstChar + kCharCount))
        return static_cast<int>(cp) - kFirstChar;
    return '?' - kFirstChar;
}

// One line that fits `boxWidth`: the whole text when it fits, else as much of it as leaves room
// for "..." after it.
template <class Advance>
std::u32string Shortened(std::u32string text, float boxWidth, Advance advance) {
    for (char32_t& c : text)
        if (c == U'\n') c = U' ';
    float width = 0;
    for (char32_t c : text) width += advance(c);
    // The half pixel of slack keeps rounding in the summed advances from cutting text that fits.
    if (width <= boxWidth + 0.5f) return text;
    const std::u32string dots = U"...";
    float room = boxWidth;
    // With a box of 100 and every advance 10, room is 70, so a longer text keeps seven characters.
    // A box narrower than the dots returns the dots alone.
    for (char32_t c : dots) room -= advance(c);
    std::u32string out;
    float used = 0;
    for (char32_t c : text) {
        if (used + advance(c) > room + 0.5f) break;
        out.push_back(c);
        used += advance(c);
    }
    while (!out.empty() && out.back() == U' ') out.pop_back();
    return out + dots;
}

}  // namespace

float Font::LineWidth(std::string_view utf8, float pixelSize) {
    // Rounds the size as Layout does, so both measure with the same atlas.
    Baked& b = BakedAt(static_cast<int>(std::lround(pixelSize)));
    float w = 0;
    for (char32_t cp : DecodeUtf8(utf8)) w += b.chars[GlyphIndex(cp)].xadvance;
    return w;
}

TextLayout Font::Layout(std::string_view utf8, float boxWidth, float boxHeight, const TextLayoutOptions& o) {
    Baked& b = BakedAt(static_cast<int>(std::lround(o.pixelSize)));
    std::u32string text = DecodeUtf8(utf8);
    auto advance = [&](char32_t cp) { return b.chars[GlyphIndex(cp)].xadvance; };
    if (o.ellipsis) text = Shortened(std::move(text), boxWidth, advance);

    // Break into lines: explicit newlines, and at spaces when a word would pass the box width.
    std::vector<std::u32string> lines(1);
    std::vector<float> widths(1, 0.0f);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == U'\n') {
            lines.emplace_back();
            widths.push_back(0);
            ++i;
            continue;
        }
        // A word carries its leading space: "ab cd" splits into "ab" and " cd", so the break can
        // drop that space.
        size_t end = i;
        float wordWidth = 0;
        while (end < text.size() && text[end] != U'\n' && (end == i || text[end] != U' ')) wordWidth += advance(text[end++]);
        if (o.wrap && wordWidth > boxWidth + 0.5f) {
            // A word wider than the box (a link) breaks between any two characters.
            for (; i < end; ++i) {
                const float w = advance(text[i]);
                // Breaks only a line that already has text, so each line takes at least one
                // character however narrow the box.
                if (!lines.back().empty() && widths.back() + w > boxWidth + 0.5f) {
                    lines.emplace_back();
                    widths.push_back(0);
                    if (text[i] == U' ') continue;
                }
                lines.back().push_back(text[i]);
                widths.back() += w;
            }
            continue;
        }
        bool lineHasText = !lines.back().empty();
        // With a box of 40 and advances of 10, "ab" takes 20 and " cd" 30. Together they pass
        // 40.5, so "cd" starts a new line with width 20.
        if (o.wrap && lineHasText && widths.back() + wordWidth > boxWidth + 0.5f) {
            lines.emplace_back();
            widths.push_back(0);
            if (text[i] == U' ') {  // the breaking space is not drawn
                wordWidth -= advance(U' ');
                ++i;
            }
        }
        lines.back().append(text, i, end - i);
        widths.back() += wordWidth;
        i = end;
    }

    TextLayout layout;
    // Only the texture's name is handed out; the Font still owns it.
    layout.atlas = b.texture;
    float lineStep = b.lineHeight * o.lineSpacing;
    // lines is never empty, so the subtraction cannot wrap. Three lines of 20 at spacing 1.5 give
    // 30 × 2 + 20 = 80.
    layout.height = lineStep * (lines.size() - 1) + b.lineHeight;
    // 0 aligns to the top, 1 centres, other values align to the bottom. Text taller than the box
    // gets a negative top in the last two cases.
    float top = o.vertical == 0 ? 0 : o.vertical == 1 ? (boxHeight - layout.height) * 0.5f : boxHeight - layout.height;
    for (size_t l = 0; l < lines.size(); ++l) {
        float w = widths[l];
        layout.width = std::max(layout.width, w);
        float x = o.horizontal == 0 ? 0 : o.horizontal == 1 ? (boxWidth - w) * 0.5f : boxWidth - w;
        // Glyph quads are placed relative to the baseline, which lies ascent below the line's top.
        float y = top + b.ascent + lineStep * l;
        for (char32_t cp : lines[l]) {
            stbtt_aligned_quad q;
            // Also moves x on by the advance, so it has to run for spaces too, although they add
            // no quad.
            stbtt_GetPackedQuad(b.chars.data(), b.atlasSize, b.atlasSize, GlyphIndex(cp), &x, &y, &q, 0);
            if (cp != U' ') layout.quads.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
        }
        // Overwritten for each line, so the caret ends up after the last one; empty text still
        // gets a position.
        layout.caretX = x;
        layout.caretTop = top + lineStep * l;
    }
    layout.lineHeight = b.lineHeight;
    return layout;
}

}  // namespace platform::gl
