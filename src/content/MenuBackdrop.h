// The world behind the menus: a neon grid floor running to the horizon under the game's night
// sky, glowing pylons and a low sun, seen from where a player stands.
#pragma once

#include "platform/render/Camera.h"

namespace zentara::Scenes {

/// The menu world and its main camera (tagged "MainCamera", with the audio listener).
platform::Camera* BuildMenuBackdrop();

}  // namespace zentara::Scenes
