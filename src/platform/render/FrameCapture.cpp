/*
 * Reads a rectangle of pixels from the drawn frame or a render texture. Read cuts the request to
 * the source's bounds, then passes it to the installed reader, or to the headless copy when none
 * is set. The cut area comes back through the reference arguments, and the returned bytes must be
 * read with those values.
 */
#include "platform/render/FrameCapture.h"

#include <algorithm>

#include "platform/device/Application.h"
#include "platform/render/RenderTexture.h"

namespace platform::FrameCapture {
namespace {

Reader& InstalledReader() {
    static Reader reader;
    return reader;
}

void ReadHeadless(const RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (!source) {
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return;
    }
    // No index is checked here: Read has already cut the area to the source.
    const auto& pixels = source->pixels();
    for (int row = 0; row < height; ++row)
        std::copy_n(&pixels[(static_cast<std::size_t>(y + row) * source->width() + x) * 4],
                    static_cast<std::size_t>(width) * 4, &rgba[static_cast<std::size_t>(row) * width * 4]);
}

}  // namespace

void SetReader(Reader reader) { InstalledReader() = std::move(reader); }

void SourceSize(const RenderTexture* source, int& width, int& height) {
    width = source ? source->width() : Screen::width;
    height = source ? source->height() : Screen::height;
}

std::vector<std::uint8_t> Read(const RenderTexture* source, int& x, int& y, int& width, int& height) {
    int sourceWidth = 0, sourceHeight = 0;
    SourceSize(source, sourceWidth, sourceHeight);
    // The far edges are fixed before x and y are clamped, so a negative origin shrinks the area: x
    // = -10, width = 50 on a source 100 wide gives x1 = 40, then x = 0 and width = 40.
    const int x1 = std::min(x + width, sourceWidth), y1 = std::min(y + height, sourceHeight);
    x = std::max(x, 0);
    y = std::max(y, 0);
    width = std::max(0, x1 - x);
    height = std::max(0, y1 - y);
    std::vector<std::uint8_t> rgba;
    if (width == 0 || height == 0) return rgba;
    if (InstalledReader()) InstalledReader()(source, x, y, width, height, rgba);
    else ReadHeadless(source, x, y, width, height, rgba);
    return rgba;
}

}  // namespace platform::FrameCapture
