/*
 * Keeps the view settings in the preferences store as plain XML; an unreadable text gives way to
 * an earlier version or to defaults, which are saved at once.
 */
#include "persistence/XRSaveManager.h"

#include "persistence/DevKeys.h"
#include "persistence/PersistentSingleton.h"
#include "persistence/StoredRecord.h"
#include "persistence/XRSaveHelper.h"
#include "platform/device/Application.h"

namespace Quorin::XR {

bool SaveManager::Save() { return platform::PlayerPrefs::SetString(key, SaveHelper::Serialize(state)); }

void SaveManager::Load() {
    auto decode = [](const std::string& text, std::string& why) { return SaveHelper::Deserialize(text, &why); };
    LoadOrStartFresh(key, state, decode, [this] { Save(); });
}

void SaveManager::UpdateStats() {
    // Reloading after a failed write would undo the change in memory.
    if (Save()) Load();
}

// A later UpdateStats writes the key again from memory.
void SaveManager::ResetSave() { platform::PlayerPrefs::DeleteKey(key); }

void SaveManager::Awake() {
    PublishOrDestroy(Instance, this);
    Load();
}

void SaveManager::Start() {
    platform::Screen::sleepTimeout = platform::Screen::NeverSleep;
    // The desktop backend's frame cap reads this: 60 gives each frame about 16.7 ms.
    platform::Application::targetFrameRate = 60;
}

void SaveManager::Update() {
    // A development key: forget the stored view settings.
    if (DevKeyDown(platform::KeyCode::D)) ResetSave();
}

}  // namespace Quorin::XR
