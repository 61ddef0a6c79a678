// The procedural primitives: valid indices, unit normals, faces turned the way their normals
// point, closed solids without holes, and the sizes the scenes build on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/Mesh.h"

namespace {

using namespace platform;

// One row of the table below, from which each parameterised test takes its expectations. With
// `closed` false the hole and outwards checks are skipped, and `lighter` decides which of the two
// factories supplies the mesh.
struct Primitive {
    PrimitiveType type;
    const char* name;
    bool closed;
    Vector3 size;  // bounds, full size
    bool lighter = false;
};

std::shared_ptr<const Mesh> MeshOf(const Primitive& p) {
    return p.lighter ? Mesh::LighterPrimitive(p.type) : Mesh::Primitive(p.type);
}

// The rows are filled by position, so a new field belongs at the end with a default, as `lighter`
// has. A lighter row repeats the plain name because the mesh itself is expected to carry that
// name.
const Primitive kPrimitives[] = {
    {PrimitiveType::Cube, "Cube", true, {1, 1, 1}},
    {PrimitiveType::Sphere, "Sphere", true, {1, 1, 1}},
    {PrimitiveType::Cylinder, "Cylinder", true, {1, 2, 1}},
    {PrimitiveType::Capsule, "Capsule", true, {1, 2, 1}},
    {PrimitiveType::Cone, "Cone", true, {1, 1, 1}},
    {PrimitiveType::Torus, "Torus", true, {1.3f, 0.3f, 1.3f}},
    {PrimitiveType::Quad, "Quad", false, {1, 1, 0}},
    {PrimitiveType::Plane, "Plane", false, {10, 0, 10}},
    // The lighter ones keep the shape and size with fewer faces.
    {PrimitiveType::Sphere, "Sphere", true, {1, 1, 1}, true},
    {PrimitiveType::Cylinder, "Cylinder", true, {1, 2, 1}, true},
    {PrimitiveType::Capsule, "Capsule", true, {1, 2, 1}, true},
    {PrimitiveType::Cone, "Cone", true, {1, 1, 1}, true},
    {PrimitiveType::Torus, "Torus", true, {1.3f, 0.3f, 1.3f}, true},
};

// Positions are welded by rounding, so the seams of the texture layout do not count as holes.
using Key = std::tuple<long, long, long>;
// Rounds to a grid of 0.0001, so 0.50003 and 0.49998 both become 5000 and count as one corner.
// Comparing the floats directly would report a hole wherever two copies of a corner differ by a
// rounding error.
Key Weld(Vector3 v) { return {std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f)}; }

class MeshPrimitives : public ::testing::TestWithParam<Primitive> {};

TEST_P(MeshPrimitives, IndicesAndAttributesAreConsistent) {
    const auto mesh = MeshOf(GetParam());
    EXPECT_EQ(mesh->name, GetParam().name);
    // Stops here on an empty mesh, since the loops below would pass without checking anything.
    ASSERT_GT(mesh->triangleCount(), 0);
    ASSERT_EQ(mesh->triangles.size() % 3, 0u);
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
    for (auto i : mesh->triangles) ASSERT_LT(i, mesh->vertices.size());
    for (Vector3 n : mesh->normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    for (Vector2 uv : mesh->uv) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
}

TEST_P(MeshPrimitives, FacesTurnTheWayTheirNormalsPoint) {
    const auto mesh = MeshOf(GetParam());
    const auto& v = mesh->vertices;
    for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
        auto a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
        // The direction of the cross product depends on the order of the corners: swapping b and c
        // reverses it. Its length is twice the triangle's area, so zero means the corners coincide
        // or lie on one line.
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        ASSERT_GT(face.magnitude(), 0.0f) << "degenerate triangle " << t / 3;
        // The sum is left unnormalised because just the sign of the dot product matters. Smooth
        // normals lean away from the face at its corners, so the three are judged together.
        Vector3 n = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
        EXPECT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << t / 3;
    }
}

TEST_P(MeshPrimitives, SolidsAreClosedAndNormalsPointOutwards) {
    if (!GetParam().closed) GTEST_SKIP() << "an open surface";
    const auto mesh = MeshOf(GetParam());
    // Every directed edge must be matched by the same edge the other way round exactly once.
    std::map<std::pair<Key, Key>, int> edges;
    // A triangle a, b, c adds the edges a to b, b to c and c to a, with the remainder wrapping the
    // last one round. A neighbour turned the same way walks the shared edge in the opposite
    // direction.
    for (std::size_t t = 0; t < mesh->triangles.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            Key from = Weld(mesh->vertices[mesh->triangles[t + e]]);
            Key to = Weld(mesh->vertices[mesh->triangles[t + (e + 1) % 3]]);
            ++edges[{from, to}];
        }
    for (auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "an edge used twice the same way";
        // Looked up with find, because operator[] would add the missing edge to the map while it
        // is being walked.
        auto back = edges.find({edge.second, edge.first});
        EXPECT_TRUE(back != edges.end() && back->second == 1) << "a hole at an edge";
    }
    // Outwards: away from the centre (for the torus, from the ring's centre line).
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        Vector3 p = mesh->vertices[i];
        // The point a normal must lead away from. The origin serves for the cube, sphere and cone;
        // the other solids move it below.
        Vector3 inner = Vector3::zero();
        // The ring's centre line has radius 0.5 in the plane y = 0. A vertex at (0.65, 0, 0) is
        // measured from (0.5, 0, 0), while one on the inner rim at (0.35, 0, 0) must point back
        // towards the origin.
        if (GetParam().type == PrimitiveType::Torus) inner = Vector3{p.x, 0, p.z}.normalized() * 0.5f;
        // Height is clamped to the segment from -0.5 to 0.5. A vertex at y = 0.2 is measured from
        // the axis at its own height, and one at y = 0.8 from (0, 0.5, 0), the centre of the
        // capsule's upper cap.
        if (GetParam().type == PrimitiveType::Capsule || GetParam().type == PrimitiveType::Cylinder)
            inner = {0, std::fabs(p.y) <= 0.5f ? p.y : 0.5f * Mathf::Sign(p.y), 0};
        EXPECT_GE(Vector3::Dot(mesh->normals[i], p - inner), -1e-4f) << "vertex " << i;
    }
}

TEST_P(MeshPrimitives, HaveTheUsualSizesAroundTheOrigin) {
    const auto b = MeshOf(GetParam())->bounds();
    const Vector3 size = b.extents * 2.0f;
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-3f);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-3f);
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-3f);
    EXPECT_NEAR(b.center.magnitude(), 0.0f, 1e-3f);
}

// GoogleTest needs a distinct name for each instance, and the prefix keeps "LighterSphere" apart
// from "Sphere".
INSTANTIATE_TEST_SUITE_P(All, MeshPrimitives, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.lighter ? "Lighter" : "") + info.param.name; });

TEST(Mesh, LighterPrimitivesHaveFewerTrianglesAndAreSharedApart) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule, PrimitiveType::Cone,
                               PrimitiveType::Torus}) {
        // Doubling the lighter count demands at most half the triangles, not merely fewer.
        EXPECT_LE(Mesh::LighterPrimitive(type)->triangleCount() * 2, Mesh::Primitive(type)->triangleCount());
        EXPECT_EQ(Mesh::LighterPrimitive(type).get(), Mesh::LighterPrimitive(type).get());
    }
}

TEST(Mesh, PrimitivesAreBuiltOnceAndShared) {
    // Both shared pointers live until the comparison is done, so two separately built meshes could
    // not pass by reusing one address.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Sphere).get(), Mesh::Primitive(PrimitiveType::Sphere).get());
    EXPECT_NE(Mesh::Primitive(PrimitiveType::Sphere).get(), Mesh::Primitive(PrimitiveType::Cube).get());
}

TEST(Mesh, QuadFacesTheCameraBehindIt) {
    for (Vector3 n : Mesh::Primitive(PrimitiveType::Quad)->normals) EXPECT_EQ(n, Vector3::back());
    for (Vector3 n : Mesh::Primitive(PrimitiveType::Plane)->normals) EXPECT_EQ(n, Vector3::up());
}

TEST(Mesh, RecalculatedNormalsOfACubeCopyMatchItsFaces) {
    // A copy, because the primitive is shared and const; recalculating must not reach the other
    // users of the cube.
    Mesh copy = *Mesh::Primitive(PrimitiveType::Cube);
    const auto before = copy.normals;
    // The version has to grow with the change, which lets a holder of the mesh notice new contents
    // by comparing numbers.
    const auto version = copy.version();
    copy.RecalculateNormals();
    EXPECT_GT(copy.version(), version);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(Vector3::Distance(before[i], copy.normals[i]), 0.0f, 1e-5f);
}

}  // namespace
