// Triangle meshes: positions, unit normals, texture coordinates and triangles. A triangle (a, b, c)
// faces where Cross(b - a, c - a) points (outwards on the solids). The procedural primitives are
// built once and shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Cone, Torus, Quad, Plane };

/// An axis-aligned box in the mesh's own space.
struct MeshBounds {
    Vector3 center;
    Vector3 extents;  // half the size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;  // three indices per triangle

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    MeshBounds bounds() const;
    /// Grows on every RecalculateNormals or MarkChanged, so a backend knows when to upload again.
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    /// Area-weighted smooth normals from the triangles.
    void RecalculateNormals();

    /// The shared primitive. Sizes follow the usual unit primitives: cube 1 on a side, sphere
    /// diameter 1, cylinder and capsule 2 tall and 1 across, cone 1 tall with base diameter 1,
    /// torus ring radius 0.5 and tube 0.15, quad 1 × 1 facing -z, plane 10 × 10 facing +y.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    /// The same primitive, size and texture layout with half the segments each way round (about a
    /// quarter of the triangles): for objects that cover few pixels on screen.
    static std::shared_ptr<const Mesh> LighterPrimitive(PrimitiveType type);

private:
    std::uint64_t version_ = 1;
};

}  // namespace platform
