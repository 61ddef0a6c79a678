// Building the game's models from the engine's procedural primitives: parts placed, turned and
// scaled, merged into one mesh so that a model is drawn (and hidden) by a single renderer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace zentara {

struct MeshPart {
    platform::PrimitiveType type;
    platform::Vector3 position{};
    platform::Vector3 eulerAngles{};
    platform::Vector3 scale{1, 1, 1};
    /// A sphere or torus with fewer faces (about an eighth and a tenth of them): for the small parts
    /// of models that come in dozens, which the software renderer would otherwise pay for.
    bool coarse = false;
};

/// `lighter` builds every part but the coarse ones from the engine's lighter primitives: the
/// model's stand-in for cameras that see it small.
enum class PartDetail { full, lighter };

/// One mesh holding every part in the model's own space (normals turned with the parts).
std::shared_ptr<platform::Mesh> CombineParts(std::string name, const std::vector<MeshPart>& parts,
                                             PartDetail detail = PartDetail::full);

}  // namespace zentara
