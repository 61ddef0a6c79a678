#include "content/MeshKit.h"

#include "platform/math/Quaternion.h"

using namespace platform;

namespace zentara {

std::shared_ptr<Mesh> CombineParts(std::string name, const std::vector<MeshPart>& parts) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    for (const MeshPart& part : parts) {
        const auto& primitive = *Mesh::Primitive(part.type);
        const Quaternion turn = Quaternion::Euler(part.eulerAngles);
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (int i = 0; i < primitive.vertexCount(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            mesh->vertices.push_back(part.position + turn * Vector3::Scale(primitive.vertices[k], part.scale));
            // Normals go through the inverse scale so that squashed parts still shade right.
            const Vector3 n = primitive.normals.size() > k ? primitive.normals[k] : Vector3::up();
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
