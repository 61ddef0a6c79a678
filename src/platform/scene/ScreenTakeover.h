// An overlay that takes the whole screen, as a phone's full-screen ad does: while one is up no
// game frame runs — no Start, Update, physics step, routine or delayed call of anything outside
// the overlay, on game or real time — only the overlay's own objects are updated, get input
// and are drawn. When the last overlay is given back, the game carries on where it stood.
//
// Whether a frame is held is decided as it begins: taking or giving back the screen during a
// frame counts from the next one, so a frame is always wholly the game's or wholly the overlay's.
#pragma once

#include "platform/scene/GameObject.h"

namespace platform::ScreenTakeover {

/// The object tree under `root` has the screen from the next frame on. A root that is
/// destroyed gives it back by itself.
void Begin(GameObject& root);
/// Gives the screen back from `root` from the next frame on; harmless when it does not hold it.
void End(GameObject& root);
/// True while an overlay holds the screen (taken or given back in this frame or earlier).
bool held();

/// Engine: decides, as a frame begins, whether it is held. Returns active().
bool BeginFrame();
/// True when the running frame is held: only the overlays' objects run and are drawn.
bool active();
/// True when `object` is an overlay root or lies inside one (given back in this frame included).
bool Includes(const GameObject& object);
/// Gives the screen back from every overlay (engine shutdown, tests).
void Reset();

}  // namespace platform::ScreenTakeover
