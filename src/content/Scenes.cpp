/*
 * Registers each scene's index, name and builder, after the joystick setup; the terrace scene
 * shares BuildGame with the ordinary game scene.
 */
#include "content/Scenes.h"

#include "platform/scene/SceneManager.h"

namespace zentara::Scenes {

void RegisterAll() {
    RegisterJoystickSetup();
    platform::SceneManager::Register(kViewSelection, kViewSelectionName, BuildViewSelection);
    platform::SceneManager::Register(kMainMenu, kMainMenuName, BuildMainMenu);
    platform::SceneManager::Register(kGame, kGameName, BuildGame);
    platform::SceneManager::Register(kTerraceGame, kTerraceGameName, BuildGame);
}

}  // namespace zentara::Scenes
