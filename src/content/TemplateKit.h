// Pieces that every enemy template is made of: shared meshes, a model under the root, the
// electric arc of a RoboAttack and a sound source.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/Clips.h"
#include "content/MeshKit.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

class RoboAttack;
namespace platform {
class AudioSource;
}

namespace zentara::Templates {

/// One mesh per name, shared by every copy of a template; materials are not shared, so what a
/// component animates on one copy stays its own. A lighter version is built beside it.
std::shared_ptr<const platform::Mesh> SharedMesh(const std::string& name, const std::vector<MeshPart>& parts);
/// A child object drawing `mesh` with `material` (and, for a shared mesh, its lighter stand-in
/// where the camera sees the model small).
platform::MeshRenderer* AddModel(platform::GameObject& parent, const std::string& name,
                                 std::shared_ptr<const platform::Mesh> mesh, std::shared_ptr<platform::Material> material);
/// An electric arc from a muzzle at `muzzle` (root space): line hidden between attacks, played
/// with `sound`, or with a zap of its own when none is given.
RoboAttack* AddArcAttack(platform::GameObject& root, platform::Vector3 muzzle, platform::Color arcColor, float damage,
                         platform::AudioSource* sound = nullptr);
/// A sound source that plays only when told.
platform::AudioSource* AddSource(platform::GameObject& on, Clips::Clip clip, float volume, bool loop = false);

}  // namespace zentara::Templates
