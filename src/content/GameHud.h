// The game scene's screen: the HUD, the tutorial, the touch field that turns the view and the
// game-over panels (the fader and the toasts come with the scene services). Built by the game
// scene, which wires the returned widgets into its components.
#pragma once

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class FixedTouchField;
class GameOver;

namespace zentara::Scenes {

struct GameHud {
    platform::Text* scoreText = nullptr;
    platform::Text* timeText = nullptr;
    platform::Text* objectivesText = nullptr;
    platform::Image* healthBar = nullptr;
    platform::GameObject* tutorial = nullptr;
    FixedTouchField* touchField = nullptr;
    std::vector<platform::GameObject*> nonMultiObjs;  // career only
    std::vector<platform::GameObject*> multiObjs;     // multiplayer only
};

/// Builds the screen and fills the panels and colours of `gameOver`.
GameHud BuildGameHud(GameOver& gameOver);

}  // namespace zentara::Scenes
