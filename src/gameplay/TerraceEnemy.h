// What the terrace spawner hands the enemies it sends. The enemies live in their own library,
// which builds on this one, so the spawner reaches them through these two small faces: a landing
// spot for the enemies that drop from the sky, a route for the ones that fly the far portal's
// circuits. An enemy component carries the face beside its component base.
#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

/// An enemy that drops onto the ground column (x, z) from height yStart and goes for the player.
struct TerraceLanding {
    float x = 0, z = 0;  ///< ground column of the landing (pool space)
    float yStart = 0;    ///< height at which the drop starts
    platform::Ref<platform::Transform> player;

    virtual ~TerraceLanding() = default;
};

/// An enemy that flies a route of waypoints.
struct TerraceRoute {
    std::vector<platform::Ref<platform::Transform>> wayPoints;

    virtual ~TerraceRoute() = default;
};
