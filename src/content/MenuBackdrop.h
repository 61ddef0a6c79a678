// The world behind the menus: a neon grid floor running to the horizon under the game's night
// sky, glowing pylons and a low sun.
#pragma once

#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace zentara::Scenes {

/// The menu world; returns its scenery (what the camera picture of the passthrough views hides).
std::vector<platform::GameObject*> BuildMenuBackdrop();
/// A plain camera where a player stands, tagged "MainCamera", with the audio listener.
platform::Camera* BuildMenuCamera();

}  // namespace zentara::Scenes
