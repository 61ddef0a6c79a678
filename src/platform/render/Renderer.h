// What every drawn component shares: a material (shared, or this renderer's own copy made on
// first use of material()), and whether it is drawn (enabled, on an active object).
#pragma once

#include <memory>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class Renderer : public Component {
public:
    /// The material as assigned; changing it changes every renderer that shares it.
    std::shared_ptr<Material> sharedMaterial;

    /// This renderer's own material: on first use a copy of sharedMaterial (or a new "Standard"
    /// one) replaces sharedMaterial for this renderer only.
    Material& material();
    void SetMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); ownsInstance_ = false; }
    bool hasMaterialInstance() const { return ownsInstance_; }
    /// Drawn this frame: enabled and active in the hierarchy.
    bool isVisible() const { return isActiveAndEnabled(); }
    int sortingOrder = 0;

private:
    bool ownsInstance_ = false;
};

}  // namespace platform
