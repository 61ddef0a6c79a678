// A post-processing step written as a component on a camera's object: it receives the camera's
// finished image and must fill the destination (with Graphics::Blit, plainly or through a material).
#pragma once

#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"

namespace platform {

class ImageEffect : public Component {
public:
    /// Called once per image of the camera while the component is enabled.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
    /// True when the next OnRenderImage will pass the image on as it is. A renderer may then
    /// draw the camera straight into its output (OnRenderImage is still called): a hint, never
    /// needed for a right picture.
    virtual bool LeavesImageUnchanged() const { return false; }
};

}  // namespace platform
