/*
 * Builds the primitive meshes and computes bounds and smooth normals. Each shape adds vertices
 * with their normals to a Builder, joins them by index into triangles, then takes the finished
 * mesh. Triangle derives the winding from those normals, so a wrong normal can also turn a face
 * round. Primitive and LighterPrimitive call Build on the first request for a type and keep the
 * result in separate caches.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

constexpr float kTau = 2.0f * Mathf::PI;

class Builder {
public:
    explicit Builder(std::string name) { mesh_.name = std::move(name); }

    std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh_.vertices.push_back(p);
        mesh_.normals.push_back(n.normalized());
        mesh_.uv.push_back(uv);
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    // Corners given in either turning direction: the winding is set from the vertex normals.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_.vertices;
        // Its length is twice the area, so the limit below on the squared length drops triangles
        // with an area under half a millionth.
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (face.sqrMagnitude() < 1e-12f) return;  // collapsed at a pole or apex
        Vector3 n = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
        // Swapping two corners reverses the cross product, so the face turns to the side the
        // summed normals point to. The vertices must therefore have their final normals by now.
        if (Vector3::Dot(face, n) < 0) std::swap(b, c);
        mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // The corners must run round the edge in order; both triangles share the diagonal from a
        // to c.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Rows of (columns + 1) vertices; each cell becomes two triangles.
    void Grid(std::uint32_t first, int rows, int columns) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // The vertices must have been added row by row without gaps. With 24 columns a row
                // holds 25 vertices, so row 1, column 0 is first + 25.
                auto at = [&](int rr, int cc) { return first + static_cast<std::uint32_t>(rr * (columns + 1) + cc); };
                Quad(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
            }
    }
    // A flat disc at height y facing `up` (+1) or down (-1).
    void Cap(float y, float radius, int slices, float facing) {
        const Vector3 n{0, facing, 0};
        auto centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
        std::uint32_t first = 0;
        // One vertex more than slices: the last repeats the first position, so the fan below
        // closes without wrapping the index.
        for (int i = 0; i <= slices; ++i) {
            float a = kTau * i / slices;
            auto v = Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
                            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            if (i == 0) first = v;
        }
        for (int i = 0; i < slices; ++i) Triangle(centre, first + i, first + i + 1);
    }
    Mesh Take() { return std::move(mesh_); }

private:
    Mesh mesh_;
};

Mesh Cube() {
    Builder b("Cube");
    const std::array<Vector3, 6> normals{Vector3::right(), Vector3::left(), Vector3::up(),
                                         Vector3::down(), Vector3::forward(), Vector3::back()};
    // Each face gets its own four vertices, 24 in all, so normals are not shared and the edges
    // stay sharp.
    for (Vector3 n : normals) {
        // Two axes across the face.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        // u is never parallel to n, so w is a unit vector at right angles to both.
        Vector3 w = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        auto v0 = b.Vertex(c - u * 0.5f - w * 0.5f, n, {0, 0});
        auto v1 = b.Vertex(c + u * 0.5f - w * 0.5f, n, {1, 0});
        auto v2 = b.Vertex(c + u * 0.5f + w * 0.5f, n, {1, 1});
        auto v3 = b.Vertex(c - u * 0.5f + w * 0.5f, n, {0, 1});
        b.Quad(v0, v1, v2, v3);
    }
    return b.Take();
}

// Latitude rows from the top pole down; `rowOffset(row)` lifts each row (the capsule's halves).
template <class Offset>
Mesh RoundSolid(std::string name, int stacks, int slices, float radius, Offset rowOffset) {
    // A sphere of 16 stacks and 24 slices has 17 rows of 25 vertices. The poles are full rows too,
    // so Grid treats them like the others; Triangle drops the one triangle per cell that collapses
    // there, leaving 768 - 48 = 720.
    Builder b(std::move(name));
    std::uint32_t first = 0;
    int rows = 0;
    for (int s = 0; s <= stacks; ++s) {
        const float lat = Mathf::PI * s / stacks;  // 0 at the top
        // Exactly zero at the poles, so the pole's vertices coincide.
        const float ring = (s == 0 || s == stacks) ? 0.0f : std::sin(lat);
        const float height = s == 0 ? 1.0f : s == stacks ? -1.0f : std::cos(lat);
        for (int copy = 0; copy < rowOffset.copies(s); ++copy, ++rows)
            for (int i = 0; i <= slices; ++i) {
                float lon = kTau * i / slices;
                Vector3 n{ring * std::cos(lon), height, ring * std::sin(lon)};
                Vector3 p = n * radius + Vector3{0, rowOffset.lift(s, copy), 0};
                auto v = b.Vertex(p, n, {static_cast<float>(i) / slices, 1.0f - static_cast<float>(s) / stacks});
                if (s == 0 && copy == 0 && i == 0) first = v;
            }
    }
    // rows counts repeated rows as well: the capsule with 16 stacks has 18, giving 17 strips.
    b.Grid(first, rows - 1, slices);
    return b.Take();
}

struct NoLift {
    int copies(int) const { return 1; }
    float lift(int, int) const { return 0; }
};

// The capsule is a sphere cut at its equator, halves pushed 0.5 apart; the equator row is
// repeated so the band between them forms the cylinder.
struct CapsuleLift {
    // Must be even, or no row is the equator and none is repeated. With 16, rows 0 to 7 rise by
    // 0.5, row 8 appears at +0.5 and again at -0.5, and rows 9 to 16 sink by 0.5; with a radius of
    // 0.5 the capsule is 2 tall.
    int stacks;
    int copies(int s) const { return s * 2 == stacks ? 2 : 1; }
    float lift(int s, int copy) const { return (s * 2 < stacks || (s * 2 == stacks && copy == 0)) ? 0.5f : -0.5f; }
};

Mesh Cylinder(int slices) {
    // Side and caps have separate vertices on the rim, since the side's normals are horizontal and
    // the caps' vertical; shared ones would shade the edge as if it were round.
    Builder b("Cylinder");
    const float r = 0.5f;
    std::uint32_t first = 0;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i <= slices; ++i) {
            float a = kTau * i / slices;
            Vector3 n{std::cos(a), 0, std::sin(a)};
            auto v = b.Vertex({r * n.x, row == 0 ? 1.0f : -1.0f, r * n.z}, n, {static_cast<float>(i) / slices, row == 0 ? 1.0f : 0.0f});
            if (row == 0 && i == 0) first = v;
        }
    b.Grid(first, 1, slices);
    b.Cap(1.0f, r, slices, 1.0f);
    b.Cap(-1.0f, r, slices, -1.0f);
    return b.Take();
}

Mesh Cone(int slices) {
    Builder b("Cone");
    const float r = 0.5f, h = 1.0f;
    for (int i = 0; i < slices; ++i) {
        float a0 = kTau * i / slices, a1 = kTau * (i + 1) / slices, am = (a0 + a1) / 2;
        // The slope runs along (r cos a, -h, r sin a). Its dot product with this vector is h * r -
        // h * r = 0, so this is the surface normal; Vertex brings it to unit length.
        auto slant = [&](float a) { return Vector3{h * std::cos(a), r, h * std::sin(a)}; };
        // The apex is repeated for each slice with the normal at the slice's middle angle, because
        // one shared normal could not fit the sides all round.
        auto apex = b.Vertex({0, h / 2, 0}, slant(am), {static_cast<float>(i + 0.5f) / slices, 1});
        auto p0 = b.Vertex({r * std::cos(a0), -h / 2, r * std::sin(a0)}, slant(a0), {static_cast<float>(i) / slices, 0});
        auto p1 = b.Vertex({r * std::cos(a1), -h / 2, r * std::sin(a1)}, slant(a1), {static_cast<float>(i + 1) / slices, 0});
        b.Triangle(apex, p0, p1);
    }
    b.Cap(-h / 2, r, slices, -1.0f);
    return b.Take();
}

Mesh Torus(int rings, int sides) {
    Builder b("Torus");
    const float R = 0.5f, r = 0.15f;
    std::uint32_t first = 0;
    // Both loops include their end value, so a seam has vertices with texture coordinate 0 and
    // others with 1 in the same place, and the texture does not run backwards across the last
    // cell.
    for (int i = 0; i <= rings; ++i) {
        float u = kTau * i / rings;
        Vector3 centre{R * std::cos(u), 0, R * std::sin(u)};
        Vector3 out{std::cos(u), 0, std::sin(u)};
        for (int j = 0; j <= sides; ++j) {
            float v = kTau * j / sides;
            Vector3 n = out * std::cos(v) + Vector3::up() * std::sin(v);
            auto idx = b.Vertex(centre + n * r, n, {static_cast<float>(i) / rings, static_cast<float>(j) / sides});
            if (i == 0 && j == 0) first = idx;
        }
    }
    b.Grid(first, rings, sides);
    return b.Take();
}

Mesh QuadMesh() {
    Builder b("Quad");
    const Vector3 n = Vector3::back();
    auto v0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    auto v1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    auto v2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    auto v3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(v0, v1, v2, v3);
    return b.Take();
}

Mesh PlaneMesh() {
    Builder b("Plane");
    const int cells = 10;
    std::uint32_t first = 0;
    for (int row = 0; row <= cells; ++row)
        for (int col = 0; col <= cells; ++col) {
            // Indices 0 to 10 map to -5 to 5, one unit apart, in 11 × 11 vertices.
            auto v = b.Vertex({-5.0f + col, 0, -5.0f + row}, Vector3::up(),
                              {static_cast<float>(col) / cells, static_cast<float>(row) / cells});
            if (row == 0 && col == 0) first = v;
        }
    b.Grid(first, cells, cells);
    return b.Take();
}

// `detail` 2 is the full primitive, 1 the lighter one with half the segments each way round.
Mesh Build(PrimitiveType type, int detail) {
    // Detail 2 gives 16 stacks and 24 slices, detail 1 gives 8 and 12; stacks stays even, as the
    // capsule needs. The cube, quad and plane do not depend on detail.
    const int stacks = 8 * detail, slices = 12 * detail;
    switch (type) {
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Sphere: return RoundSolid("Sphere", stacks, slices, 0.5f, NoLift{});
        case PrimitiveType::Capsule: return RoundSolid("Capsule", stacks, slices, 0.5f, CapsuleLift{stacks});
        case PrimitiveType::Cylinder: return Cylinder(slices);
        case PrimitiveType::Cone: return Cone(slices);
        case PrimitiveType::Torus: return Torus(16 * detail, 8 * detail);
        case PrimitiveType::Quad: return QuadMesh();
        case PrimitiveType::Plane: return PlaneMesh();
    }
    return Mesh{};
}

}  // namespace

MeshBounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex, not zero, keeps the origin out of the box when the mesh lies
    // elsewhere.
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (Vector3 v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Sums are kept per index, so vertices that share a place but not an index get separate normals,
// and seams and hard edges remain.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices.size());
    // Written as t + 2 < size, the test skips an incomplete last triangle and, unlike size - 2,
    // cannot wrap round on an empty list.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        auto a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        sum[a] += face;
        sum[b] += face;
        sum[c] += face;
    }
    normals.resize(vertices.size());
    for (std::size_t i = 0; i < sum.size(); ++i) normals[i] = sum[i].normalized();
    MarkChanged();
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // Indexed by the enum's value, so a ninth type needs a larger array here and in
    // LighterPrimitive.
    static std::array<std::shared_ptr<const Mesh>, 8> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) slot = std::make_shared<const Mesh>(Build(type, 2));
    return slot;
}

std::shared_ptr<const Mesh> Mesh::LighterPrimitive(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, 8> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) slot = std::make_shared<const Mesh>(Build(type, 1));
    return slot;
}

}  // namespace platform
