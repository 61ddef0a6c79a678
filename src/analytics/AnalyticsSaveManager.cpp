#include "analytics/AnalyticsSaveManager.h"

#include "persistence/AnalyticsSaveHelper.h"
#include "persistence/PersistentSingleton.h"
#include "persistence/StoredRecord.h"

namespace Quorin::Analytics {

bool SaveManager::Save() { return platform::PlayerPrefs::SetStringKeepingHistory(key, SaveHelper::Encrypt(SaveHelper::Serialize(state))); }

void SaveManager::Load() {
    auto decode = [](const std::string& text, std::string& why) {
        const auto xml = SaveHelper::Decrypt(text, &why);
        return xml ? SaveHelper::Deserialize<SaveState>(*xml, &why) : std::nullopt;
    };
    LoadOrStartFresh(key, state, decode, [this] { Save(); });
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
