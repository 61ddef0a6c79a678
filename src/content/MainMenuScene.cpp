// Scene 1, "1_MainMenu". Until the menus are built it holds only the persistent managers, so a
// finished game lands here with its save and analytics intact.
#include "content/Scenes.h"

namespace zentara::Scenes {

void BuildMainMenu() { BuildPersistentManagers(); }

}  // namespace zentara::Scenes
