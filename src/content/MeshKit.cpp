/*
 * Bakes a list of placed primitive parts into one mesh. CombineParts picks a source mesh for each
 * part (the engine's full or lighter primitive, or a coarse one generated here), then appends its
 * transformed vertices and normals, its uvs and its shifted triangle indices. The coarse sphere
 * and torus come from one grid builder fed with a point-and-normal function; each is built on
 * first use and then shared.
 */
#include "content/MeshKit.h"

#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

using namespace platform;

namespace zentara {
namespace {

constexpr float kTau = 6.2831853f;

// A grid of rows × columns of points wrapped round (columns) and, for the torus, round again
// (rows); `at(row, column)` gives the point and its outward normal.
template <class At>
Mesh Wrapped(const std::string& name, int rows, int columns, bool rowsWrap, At at) {
    Mesh mesh;
    mesh.name = name;
    // A torus closes on its own first row, while a sphere needs a separate last row: 6 rows of 10
    // columns give 7 × 10 = 70 points, the torus's 4 of 12 give 48.
    const int rowPoints = rowsWrap ? rows : rows + 1;
    for (int r = 0; r < rowPoints; ++r)
        for (int c = 0; c < columns; ++c) {
            const auto [point, normal] = at(r, c);
            mesh.vertices.push_back(point);
            mesh.normals.push_back(normal);
            mesh.uv.push_back({static_cast<float>(c) / static_cast<float>(columns), static_cast<float>(r) / static_cast<float>(rows)});
        }
    auto index = [&](int r, int c) { return static_cast<std::uint32_t>((r % rowPoints) * columns + c % columns); };
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        if (Vector3::Dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) < 0) std::swap(b, c);  // face outwards
        // All points of the sphere's first row coincide, so one triangle of each quad there has no
        // area and is dropped.
        if (face.sqrMagnitude() > 0) mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            triangle(index(r, c), index(r + 1, c), index(r + 1, c + 1));
            triangle(index(r, c), index(r + 1, c + 1), index(r, c + 1));
        }
    return mesh;
}

// The engine's sphere (diameter 1) and torus (ring radius 0.5, tube 0.15) with fewer faces.
const Mesh& CoarsePrimitive(PrimitiveType type) {
    static const Mesh sphere = Wrapped("CoarseSphere", 6, 10, false, [](int r, int c) {
        const float lat = Mathf::PI * static_cast<float>(r) / 6, lon = kTau * static_cast<float>(c) / 10;
        const Vector3 n{std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
        return std::pair{n * 0.5f, n};
    });
    static const Mesh torus = Wrapped("CoarseTorus", 4, 12, true, [](int r, int c) {
        const float tube = kTau * static_cast<float>(r) / 4, around = kTau * static_cast<float>(c) / 12;
        const Vector3 out{std::cos(around), 0, std::sin(around)};
        // With four steps round the tube the points lie outwards, up, inwards and down, so the
        // ring reaches from radius 0.35 to 0.65.
        const Vector3 n = out * std::cos(tube) + Vector3::up() * std::sin(tube);
        return std::pair{out * 0.5f + n * 0.15f, n};
    });
    if (type == PrimitiveType::Sphere) return sphere;
    if (type == PrimitiveType::Torus) return torus;
    return *Mesh::Primitive(type);
}

}  // namespace

std::shared_ptr<Mesh> CombineParts(std::string name, const std::vector<MeshPart>& parts, PartDetail detail) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    for (const MeshPart& part : parts) {
        // A coarse part ignores `detail`, and one that is neither sphere nor torus gets the full
        // primitive.
        const Mesh& primitive = part.coarse                     ? CoarsePrimitive(part.type)
                                : detail == PartDetail::lighter ? *Mesh::LighterPrimitive(part.type)
                                                                : *Mesh::Primitive(part.type);
        const Quaternion turn = Quaternion::Euler(part.eulerAngles);
        // Taken before this part's vertices go in: after a 70-vertex part, the next part's index 3
        // becomes 73.
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (int i = 0; i < primitive.vertexCount(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            mesh->vertices.push_back(part.position + turn * Vector3::Scale(primitive.vertices[k], part.scale));
            // Normals go through the inverse scale so that squashed parts still shade right.
            const Vector3 n = primitive.normals.size() > k ? primitive.normals[k] : Vector3::up();
            // No scale component may be zero here. With a scale of (12, 12, 0.6) the normal (0.6,
            // 0, 0.8) becomes about (0.05, 0, 1.33), which is almost straight along z once
            // normalized.
            const Vector3 inv{n.x / part.scale.x, n.y / part.scale.y, n.z / part.scale.z};
            mesh->normals.push_back((turn * inv).normalized());
            mesh->uv.push_back(primitive.uv.size() > k ? primitive.uv[k] : Vector2{});
        }
        for (std::uint32_t index : primitive.triangles) mesh->triangles.push_back(base + index);
    }
    mesh->MarkChanged();
    return mesh;
}

}  // namespace zentara
