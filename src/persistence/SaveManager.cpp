#include "persistence/SaveManager.h"

#include "persistence/DevKeys.h"
#include "persistence/SaveHelper.h"
#include "platform/math/Saturating.h"

std::string SaveManager::Encode(const SaveState& record) { return SaveHelper::Encrypt(SaveHelper::Serialize(record)); }

std::optional<SaveState> SaveManager::Decode(const std::string& text, std::string& why) {
    const auto xml = SaveHelper::Decrypt(text, &why);
    return xml ? SaveHelper::Deserialize(*xml, &why) : std::nullopt;
}

void SaveManager::Start() {
    // Rewrites the stored text in the current form at every start of the app.
    UpdateState();
}

void SaveManager::Update() {
    // A development key: one more career level.
    if (DevKeyDown(platform::KeyCode::I)) {
        state.playerLevel = platform::SaturatingAdd(state.playerLevel, 1);
        UpdateState();
    }
}
