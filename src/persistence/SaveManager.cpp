/*
 * Carries the progress record between memory and the preferences store, through XML and then
 * encryption on the way out and the reverse on the way in. Awake loads before Start writes back,
 * so Start rewrites the player's record and not bare defaults.
 */
#include "persistence/SaveManager.h"

#include "persistence/DevKeys.h"
#include "persistence/PersistentSingleton.h"
#include "persistence/SaveHelper.h"
#include "persistence/StoredRecord.h"
#include "platform/math/Saturating.h"

bool SaveManager::Save() { return platform::PlayerPrefs::SetString(key, SaveHelper::Encrypt(SaveHelper::Serialize(state))); }

void SaveManager::Load() {
    auto decode = [](const std::string& text, std::string& why) {
        // A failed decryption leaves its reason in why and skips the XML step.
        const auto xml = SaveHelper::Decrypt(text, &why);
        return xml ? SaveHelper::Deserialize(*xml, &why) : std::nullopt;
    };
    LoadOrStartFresh(key, state, decode, [this] { Save(); });
}

void SaveManager::UpdateState() {
    // Loading after a failed write would replace the change in memory with the older stored text.
    if (Save()) Load();
}

void SaveManager::ResetSave() { platform::PlayerPrefs::DeleteKey(key); }

void SaveManager::Awake() {
    PublishOrDestroy(instance, this);
    Load();
}

void SaveManager::Start() {
    // Rewrites the stored text in the current form at every start of the app.
    UpdateState();
}

void SaveManager::Update() {
    // A development key: one more career level.
    if (DevKeyDown(platform::KeyCode::I)) {
        // At the largest int the level stays put instead of overflowing.
        state.playerLevel = platform::SaturatingAdd(state.playerLevel, 1);
        UpdateState();
    }
}
