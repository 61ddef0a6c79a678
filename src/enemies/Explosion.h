// The pooled explosion every destroyed enemy leaves behind.
#pragma once

#include "platform/math/Vector3.h"

/// A "SmallExplosionEffect" at `position` for 1.5 s of game time, scaled to `size` in the normal
/// views and to `passthroughSize` in the camera-passthrough view, where the scene is seen larger.
void Explode(platform::Vector3 position, float size, float passthroughSize);
