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
// The terrace's enemies and its far portal.
Clip Incoming();          ///< a bot about to drop from the sky
Clip Stomp();             ///< a heavy bot landing or turning to the player
Clip MissileLaunch();     ///< a mech bot's missile leaving
Clip TurretOpen();        ///< a turret opening
Clip ShellShot();         ///< a turret's shell leaving
Clip MineLand();          ///< a mine bot touching down
Clip MineWake();          ///< a mine bot waking to walk
Clip Teleport();          ///< the saucer appearing or vanishing
Clip Roar();              ///< the snake
Clip FarPortalOpen();     ///< the far portal opening
/// Looping music pieces for the game scenes and for the main menu. The first call waits for
/// the music being made (or makes it, if nothing started it).
const std::vector<Clip>& GameMusic();
const std::vector<Clip>& MenuMusic();
/// Starts making the music on a worker thread, so that the window and the first screen need
/// not wait for it; the pieces are the same samples either way. Harmless to call again.
void StartMakingMusic();

}  // namespace zentara::Clips
