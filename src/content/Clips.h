// The game's sounds, synthesised once on first use and shared by every scene and template.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zentara::Clips {

using Clip = std::shared_ptr<platform::AudioClip>;

Clip Laser();             ///< the player's shot
Clip Zap();               ///< a robot's electric arc
Clip Explosion();         ///< a robot blowing up
Clip Spark();             ///< a bullet striking
Clip PortalTransition();  ///< a portal opening or closing
Clip PortalHum();         ///< an open portal (loops)
Clip Click();             ///< a menu button
Clip Countdown();         ///< the lobby's 3, 2, 1 before a match
/// Looping music pieces for the game scenes and for the main menu.
const std::vector<Clip>& GameMusic();
const std::vector<Clip>& MenuMusic();

}  // namespace zentara::Clips
