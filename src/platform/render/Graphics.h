// Copying images: a plain copy or a full-screen pass through a material. Headless runs copy the
// pixels and record every copy; the GL backend installs a blitter that draws on the GPU.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace platform::Graphics {

struct BlitRecord {
    std::string source;
    std::string destination;
    std::shared_ptr<const Material> material;  // null for a plain copy
};

/// Copies source into destination, through the material's shader when one is given
/// (headless: the pixels are copied as they are, resized to the destination).
void Blit(const RenderTexture& source, RenderTexture& destination, const std::shared_ptr<Material>& material = nullptr);
/// The Blits since the last reset, oldest first (the most recent 512 at least; headless and desktop alike).
const std::vector<BlitRecord>& blitLog();
/// Set by the GL backend; null means the headless pixel copy.
void SetBlitter(std::function<void(const RenderTexture&, RenderTexture&, const Material*)> blitter);
void ResetForTests();

}  // namespace platform::Graphics
