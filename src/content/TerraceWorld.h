// The terrace behind the player: a sunken plain 24 units below the player's platform, with
// landing pads, scenery in warm neon, the routes of the drones and the snakes, the far portal
// they come through, and the terrace spawner (off until the controller chooses a terrace game).
#pragma once

#include <vector>

#include "gameplay/ObjectsPooler.h"
#include "gameplay/TerraceSpawner.h"

namespace platform {
class Text;
class Transform;
}  // namespace platform

namespace zentara::Scenes {

struct TerraceParts {
    TerraceSpawner* spawner;       ///< off; its player is for the scene to set
    platform::GameObject* scenery; ///< what is hidden over the camera picture
};

/// Builds the terrace and its spawner, which shows its tally on `objectives`.
TerraceParts BuildTerrace(platform::Text& objectives);

/// The terrace's entries of the game scene's pool: every enemy kind as many times as a level can
/// bring at once, and the missiles and shells they can have in flight.
std::vector<PoolTemplate> TerracePoolTemplates();

/// Where the far portal opens: the middle of the box that drones and snakes start in.
inline constexpr platform::Vector3 kFarPortal{220, 260, -640};

}  // namespace zentara::Scenes
