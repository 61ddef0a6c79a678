// Draws a mesh with a material at its object's transform.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<const Mesh> mesh;
};

/// A new object with a MeshRenderer drawing the primitive with a new "Standard" material.
GameObject* CreatePrimitive(PrimitiveType type, std::string name = "", Transform* parent = nullptr);

}  // namespace platform
