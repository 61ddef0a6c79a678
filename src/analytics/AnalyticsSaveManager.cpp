#include "analytics/AnalyticsSaveManager.h"

#include "persistence/AnalyticsSaveHelper.h"
#include "persistence/PersistentSingleton.h"
#include "persistence/StoredRecord.h"

namespace Quorin::Analytics {

bool SaveManager::Save() { return platform::PlayerPrefs::SetString(key, SaveHelper::Encrypt(SaveHelper::Serialize(state))); }

void SaveManager::Load() {
    auto stored = ReadStoredRecord<SaveState>(key, [](const std::string& text, std::string& why) {
        const auto xml = SaveHelper::Decrypt(text, &why);
        return xml ? SaveHelper::Deserialize<SaveState>(*xml, &why) : std::nullopt;
    });
    if (stored) {
        state = std::move(*stored);
        return;
    }
    state = SaveState{};
    Save();
}

void SaveManager::UpdateState() {
    if (Save()) Load();
}

void SaveManager::Reset() { platform::PlayerPrefs::DeleteKey(key); }

void SaveManager::Awake() {
    PublishOrDestroy(instance, this);
    Load();
}

void SaveManager::Start() {
    UpdateState();
}

}  // namespace Quorin::Analytics
