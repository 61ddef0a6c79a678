#include "persistence/XRSaveManager.h"

#include "persistence/DevKeys.h"
#include "platform/device/Application.h"

namespace Quorin::XR {

void SaveManager::Start() {
    platform::Screen::sleepTimeout = platform::Screen::NeverSleep;
    platform::Application::targetFrameRate = 60;
}

void SaveManager::Update() {
    // A development key: forget the stored view settings.
    if (DevKeyDown(platform::KeyCode::D)) ResetSave();
}

}  // namespace Quorin::XR
