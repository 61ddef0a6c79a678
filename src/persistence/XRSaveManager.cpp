#include "persistence/XRSaveManager.h"

#include "persistence/DevKeys.h"
#include "persistence/XRSaveHelper.h"
#include "platform/device/Application.h"

namespace Quorin::XR {

std::string SaveManager::Encode(const SaveState& record) { return SaveHelper::Serialize(record); }

std::optional<SaveState> SaveManager::Decode(const std::string& text, std::string& why) {
    return SaveHelper::Deserialize(text, &why);
}

void SaveManager::Start() {
    platform::Screen::sleepTimeout = platform::Screen::NeverSleep;
    platform::Application::targetFrameRate = 60;
}

void SaveManager::Update() {
    // A development key: forget the stored view settings.
    if (DevKeyDown(platform::KeyCode::D)) ResetSave();
}

}  // namespace Quorin::XR
