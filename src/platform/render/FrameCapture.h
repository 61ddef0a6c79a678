// Reading drawn pictures back: the frame as it was drawn, or a render texture that a camera drew
// into. The GL backend installs a reader that reads the GPU's images; headless, where nothing is
// drawn, the frame reads as opaque black and a render texture as the pixels it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class RenderTexture;
}

namespace platform::FrameCapture {

/// Reads width × height pixels at (x, y), counted from the lower-left corner, of the drawn frame
/// (source null) or of a render texture, as RGBA rows bottom to top. The area lies inside.
using Reader = std::function<void(const RenderTexture* source, int x, int y, int width, int height,
                                  std::vector<std::uint8_t>& rgba)>;

void SetReader(Reader reader);
/// The area is cut to the source's size first; an empty area reads nothing.
std::vector<std::uint8_t> Read(const RenderTexture* source, int& x, int& y, int& width, int& height);
/// Width and height of what Read reads: the frame is the screen's size.
void SourceSize(const RenderTexture* source, int& width, int& height);

}  // namespace platform::FrameCapture
