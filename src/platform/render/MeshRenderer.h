// Draws a mesh with a material at its object's transform.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<const Mesh> mesh;
    /// A lighter mesh of the same shape, drawn in its place by a camera that sees the object's
    /// bounds smaller than `lighterBelowPixels` across (radius on screen, in pixels): far away,
    /// the extra triangles of the full mesh would fall within a pixel and change nothing seen.
    std::shared_ptr<const Mesh> lighterMesh;
    float lighterBelowPixels = 40;
};

/// A new object with a MeshRenderer drawing the primitive with a new "Standard" material.
GameObject* CreatePrimitive(PrimitiveType type, std::string name = "", Transform* parent = nullptr);

}  // namespace platform
