// Scene 1, "1_MainMenu". Until the menus are built it holds only the persistent managers, so a
// finished game lands here with its save and analytics intact.
#include "content/Scenes.h"
#include "social/NotifyManager.h"

namespace zentara::Scenes {

void BuildMainMenu() {
    BuildPersistentManagers();
    platform::GameObject::Create("NotifyManager")->AddComponent<NotifyManager>();
}

}  // namespace zentara::Scenes
